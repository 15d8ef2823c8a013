// The arithmetic of the line chart, as plain functions: pages of points, the ranges of the axes (automatic, zoomed
// about their centre, panned by the mouse), the mapping of values to pixels and the values that get an axis label.
// Nothing here draws or knows a window; Chart.h puts it together.
#pragma once

#include <string>
#include <vector>

namespace chart {

// The values an axis spans, Min at its start (left or bottom) and Max at its end.
struct TAxisRange {
    double Min = 0;
    double Max = 0;
    double Span() const { return Max - Min; }
    friend bool operator==(const TAxisRange&, const TAxisRange&) = default;
};

// ---- pages ---------------------------------------------------------------------------------------------------------

// Points are shown PointsPerPage at a time; 0 (or less) shows them all on one page. There is always at least one
// page, empty when there are no points.
int PageCount(int PointCount, int PointsPerPage);

// The indexes [First, Last) of the points on a page (1-based; a page out of range is taken as the nearest one).
struct TPageSpan {
    int First = 0;
    int Last = 0;
    bool Empty() const { return Last <= First; }
    friend bool operator==(const TPageSpan&, const TPageSpan&) = default;
};
TPageSpan PageSpan(int PointCount, int PointsPerPage, int Page);

// ---- ranges --------------------------------------------------------------------------------------------------------

// The range that shows values from Lowest to Highest; a single value (or equal ones) gets one unit on either side,
// so that it stands in the middle instead of dividing by nothing. Without values (Lowest > Highest) it is 0 to 1.
TAxisRange AutomaticRange(double Lowest, double Highest);

// Zooms about the centre: a percentage above 100 enlarges the picture (the range shrinks to 100 / Percent of its
// span), below 100 shrinks it. Zooming in and then out by other factors does not give the old range back
// (115 then 85 leaves 100 / 97.75 of it). A percentage of 0 or less changes nothing.
TAxisRange ZoomRange(TAxisRange Range, double Percent);

// The range a fraction T (0 to 1) of the way from one range to another: the steps of an animated zoom.
TAxisRange InterpolateRange(TAxisRange From, TAxisRange To, double T);

// Panning: the mouse dragged DeltaPixels along an axis AxisPixels long (positive towards the axis's end, right on a
// horizontal axis) takes the picture with it, so the range moves the other way by as many values as those pixels
// stand for. An axis of no length does not move.
TAxisRange PanRange(TAxisRange Range, int DeltaPixels, int AxisPixels);

// ---- pixels --------------------------------------------------------------------------------------------------------

// The pixel of a value on an axis drawn from pixel Start (Min) to pixel End (Max), rounded to the nearest pixel;
// End may be less than Start (a vertical axis runs upwards). Values far outside the range are held to a pixel a
// long way outside, so that lines to them are still drawn towards them without overflowing.
int ValueToPixel(double Value, TAxisRange Range, int Start, int End);
// The value at a pixel (the inverse of ValueToPixel, without rounding).
double PixelToValue(int Pixel, TAxisRange Range, int Start, int End);

// ---- labels --------------------------------------------------------------------------------------------------------

// The step between two labels: 1, 2 or 5 times a power of ten, the smallest whose labels stand at least
// MinSpacing pixels apart on an axis of AxisPixels showing the range.
double LabelIncrement(TAxisRange Range, int AxisPixels, int MinSpacing);
// The multiples of Increment within the range, ascending.
std::vector<double> LabelValues(TAxisRange Range, double Increment);
// A label's text: as many decimals as the increment needs ("12", "0.5", "0.25"), no "-0".
std::string FormatAxisValue(double Value, double Increment);

} // namespace chart
