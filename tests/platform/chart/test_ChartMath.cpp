// The chart's arithmetic: pages, zoom about the centre, panning, value-to-pixel mapping and axis labels.
#include "platform/chart/ChartMath.h"

#include <gtest/gtest.h>

#include <vector>

namespace chart {
namespace {

// A span is a pair of point indexes whose end is excluded, so one page ends where the next begins:
// 120 points at 50 a page give 0..50, 50..100 and 100..120, the last cut short at the number of
// points. Pages are numbered from 1 while points are numbered from 0.
TEST(ChartPages, PointsAreCutIntoPagesOfAtMostThePageSize) {
    struct Case {
        int points, perPage, page;
        int pages;
        TPageSpan span;
    };
    const Case cases[] = {
        {120, 50, 1, 3, {0, 50}},    {120, 50, 2, 3, {50, 100}},
        {120, 50, 3, 3, {100, 120}}, {120, 50, 4, 3, {100, 120}}, // past the last page: the last one
        {120, 50, 0, 3, {0, 50}},                                 // before the first: the first one
        {100, 50, 2, 2, {50, 100}},                               // an exact multiple has no empty page after it
        {101, 50, 3, 3, {100, 101}},                              // a single point on the last page
        {0, 50, 1, 1, {0, 0}},                                    // no points: one empty page
        {120, 0, 1, 1, {0, 120}},                                 // no paging: every point on one page
        {120, -5, 2, 1, {0, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.perPage << " a page, page " << c.page);
        EXPECT_EQ(PageCount(c.points, c.perPage), c.pages);
        EXPECT_EQ(PageSpan(c.points, c.perPage, c.page), c.span);
    }
}

// A range must have some width, since mapping a value to a pixel divides by it. Equal values are
// therefore widened by one on each side, 5..5 becoming 4..6, and a minimum above the maximum
// stands for a series without values and gives 0..1.
TEST(ChartRanges, AutomaticRangeSpansTheValuesAndNeverNothing) {
    EXPECT_EQ(AutomaticRange(3, 17), (TAxisRange{3, 17}));
    EXPECT_EQ(AutomaticRange(5, 5), (TAxisRange{4, 6}));
    EXPECT_EQ(AutomaticRange(1, 0), (TAxisRange{0, 1})); // no values at all
}

// The new span is the old one times 100 / percent, laid evenly around the old centre: -8..2 has
// its centre at -3 and a span of 10, so 125 percent leaves a span of 8, which is -7..1. A
// percentage of zero or below leaves the range as it was.
TEST(ChartRanges, ZoomShrinksOrWidensAboutTheCentre) {
    struct Case {
        TAxisRange from;
        double percent;
        TAxisRange to;
    };
    const Case cases[] = {
        {{0, 100}, 200, {25, 75}}, {{0, 100}, 50, {-50, 150}}, {{10, 20}, 100, {10, 20}},
        {{-8, 2}, 125, {-7, 1}},   {{0, 100}, 0, {0, 100}},    {{0, 100}, -20, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        const TAxisRange r = ZoomRange(c.from, c.percent);
        EXPECT_DOUBLE_EQ(r.Min, c.to.Min);
        EXPECT_DOUBLE_EQ(r.Max, c.to.Max);
    }
    // 100 / 1.15 has no exact binary value, so the centre and the span are checked instead of
    // written-out ends.
    const TAxisRange in = ZoomRange({0, 100}, 115);
    EXPECT_DOUBLE_EQ((in.Min + in.Max) / 2, 50);
    EXPECT_DOUBLE_EQ(in.Span(), 100 / 1.15);
}

// The two factors multiply to 1.15 * 0.85 = 0.9775, not 1, so the span ends at about 102.3 while
// the centre stays at 50.
TEST(ChartRanges, ZoomingInBy115AndOutBy85DoesNotRestoreTheScale) {
    const TAxisRange back = ZoomRange(ZoomRange({0, 100}, 115), 85);
    EXPECT_DOUBLE_EQ(back.Span(), 100 / (1.15 * 0.85));
    EXPECT_GT(back.Span(), 100.0);
    EXPECT_DOUBLE_EQ((back.Min + back.Max) / 2, 50);
}

// Each end moves on its own in a straight line: halfway, 0 towards 20 is 10 and 100 towards 60 is
// 80.
TEST(ChartRanges, AnimatedStepsRunFromTheOldRangeToTheNew) {
    EXPECT_EQ(InterpolateRange({0, 100}, {20, 60}, 0), (TAxisRange{0, 100}));
    EXPECT_EQ(InterpolateRange({0, 100}, {20, 60}, 0.5), (TAxisRange{10, 80}));
    EXPECT_EQ(InterpolateRange({0, 100}, {20, 60}, 1), (TAxisRange{20, 60}));
}

// The shift is delta * span / pixels, taken off both ends so that the span is kept: 10 of 200
// pixels on a span of 50 is 2.5, giving -2.5..47.5.
TEST(ChartRanges, PanningMovesTheRangeAgainstTheMouse) {
    struct Case {
        TAxisRange from;
        int delta, pixels;
        TAxisRange to;
    };
    const Case cases[] = {
        {{0, 100}, 10, 100, {-10, 90}}, // dragged right: earlier values come into view
        {{0, 100}, -25, 100, {25, 125}},
        {{0, 50}, 10, 200, {-2.5, 47.5}},
        {{0, 100}, 10, 0, {0, 100}}, // an axis of no length stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        EXPECT_EQ(PanRange(c.from, c.delta, c.pixels), c.to);
    }
}

// The pixel is start plus the value's share of the range times (end - start): 2.5 in 0..10 from 20
// to 120 is 20 + 0.25 * 100 = 45. A start greater than the end makes the axis run upwards with the
// same formula. The limit on far values matters because converting a double that does not fit into
// an int is undefined in C++.
TEST(ChartPixels, ValuesMapToPixelsBetweenTheAxisEnds) {
    struct Case {
        double value;
        TAxisRange range;
        int start, end;
        int pixel;
    };
    const Case cases[] = {
        {0, {0, 10}, 20, 120, 20},
        {10, {0, 10}, 20, 120, 120},
        {2.5, {0, 10}, 20, 120, 45},
        {0, {0, 10}, 99, 9, 99},
        {10, {0, 10}, 99, 9, 9},
        {5, {0, 10}, 99, 9, 54}, // upwards
        {0.25, {0, 1}, 0, 2, 1},
        {7, {7, 7}, 10, 30, 20},             // no span: the middle
        {1e300, {0, 1}, 0, 100, 10'000'000}, // held a long way out, not overflowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ValueToPixel(c.value, c.range, c.start, c.end), c.pixel);
    }
    // The inverse mapping takes two of the pixels above back to their values. With both axis ends
    // on one pixel there is nothing to divide by, and the range's minimum is returned.
    EXPECT_DOUBLE_EQ(PixelToValue(45, {0, 10}, 20, 120), 2.5);
    EXPECT_DOUBLE_EQ(PixelToValue(54, {0, 10}, 99, 9), 5);
    EXPECT_DOUBLE_EQ(PixelToValue(5, {3, 4}, 5, 5), 3);
}

// The least step that keeps labels apart is span * spacing / pixels, and it is rounded up to a
// round number. For 0..1000 on 100 pixels with 26 between labels that is 260, so 500; a step of
// 200 would put labels only 20 pixels apart. A range without span gets 1.
TEST(ChartLabels, IncrementsAreRoundStepsThatKeepLabelsApart) {
    struct Case {
        TAxisRange range;
        int pixels, spacing;
        double increment;
    };
    const Case cases[] = {
        {{0, 100}, 200, 20, 10},   {{0, 37}, 150, 30, 10}, {{0, 1}, 100, 10, 0.1},
        {{0, 1000}, 100, 26, 500}, {{0, 9}, 68, 26, 5},    {{0, 20}, 400, 20, 1},
        {{-3, 3}, 120, 20, 1},     {{5, 5}, 100, 20, 1},   {{0, 1}, 1000, 5, 0.005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.Min << ".." << c.range.Max << " on " << c.pixels);
        EXPECT_DOUBLE_EQ(LabelIncrement(c.range, c.pixels, c.spacing), c.increment);
    }
}

// Labels sit on multiples of the step, not at steps counted from the range's minimum, so -3..12 by
// 5 starts at 0. Multiples that fall on either end are included.
TEST(ChartLabels, LabelValuesAreTheMultiplesInsideTheRange) {
    EXPECT_EQ(LabelValues({-3, 12}, 5), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(LabelValues({0, 10}, 5), (std::vector<double>{0, 5, 10}));
    // Only the count is compared, because multiples of 0.1 are inexact in binary: 3 * 0.1 is not
    // equal to 0.3.
    EXPECT_EQ(LabelValues({0.05, 0.35}, 0.1).size(), 3u);
    EXPECT_TRUE(LabelValues({0, 10}, 0).empty());
    EXPECT_TRUE(LabelValues({0, 1e12}, 1).empty()); // absurdly many: none rather than millions
}

// The number of decimals follows from the step and not from the value, so that all labels of an
// axis look alike: a step of 0.05 needs two, 500 none. A value that rounds to zero must lose its
// minus sign, as -1e-12 does with a step of 0.1.
TEST(ChartLabels, TextsCarryTheDecimalsTheStepNeeds) {
    struct Case {
        double value, increment;
        const char* text;
    };
    const Case cases[] = {
        {12, 1, "12"},  {500, 500, "500"},    {0.5, 0.5, "0.5"}, {0.25, 0.05, "0.25"},
        {-0.0, 1, "0"}, {-1e-12, 0.1, "0.0"}, {-2, 2, "-2"},     {1.5, 0.1, "1.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatAxisValue(c.value, c.increment), c.text) << c.value;
}

} // namespace
} // namespace chart
