// The chart's arithmetic (see ChartMath.h).
#include "platform/chart/ChartMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chart {

int PageCount(int PointCount, int PointsPerPage) {
    if (PointsPerPage <= 0 || PointCount <= 0) return 1;
    // Rounds up without adding the two counts: 8 points at 4 per page give 7 / 4 + 1 = 2 pages, 9
    // points give 3.
    return (PointCount - 1) / PointsPerPage + 1;
}

TPageSpan PageSpan(int PointCount, int PointsPerPage, int Page) {
    PointCount = std::max(PointCount, 0);
    if (PointsPerPage <= 0) return {0, PointCount};
    // PageCount is at least 1, so the clamp's bounds stay in order even without points; page 1
    // then gives the empty span 0 to 0.
    const int page = std::clamp(Page, 1, PageCount(PointCount, PointsPerPage));
    const int first = (page - 1) * PointsPerPage;
    return {first, std::min(first + PointsPerPage, PointCount)};
}

TAxisRange AutomaticRange(double Lowest, double Highest) {
    if (Lowest > Highest) return {0, 1};
    if (Lowest == Highest) return {Lowest - 1, Highest + 1};
    return {Lowest, Highest};
}

TAxisRange ZoomRange(TAxisRange Range, double Percent) {
    // The negated test also turns away NaN, which compares false with everything.
    if (!(Percent > 0)) return Range;
    const double centre = (Range.Min + Range.Max) / 2;
    // At 200 percent, 0 to 10 has centre 5 and half 2.5, giving 2.5 to 7.5.
    const double half = Range.Span() / 2 * (100.0 / Percent);
    return {centre - half, centre + half};
}

TAxisRange InterpolateRange(TAxisRange From, TAxisRange To, double T) {
    return {From.Min + (To.Min - From.Min) * T, From.Max + (To.Max - From.Max) * T};
}

TAxisRange PanRange(TAxisRange Range, int DeltaPixels, int AxisPixels) {
    if (AxisPixels == 0) return Range;
    // Span() comes first so that the division is done in double, not between two ints.
    const double shift = Range.Span() * DeltaPixels / AxisPixels;
    return {Range.Min - shift, Range.Max - shift};
}

int ValueToPixel(double Value, TAxisRange Range, int Start, int End) {
    if (Range.Span() == 0) return Start + (End - Start) / 2;
    const double p = Start + (Value - Range.Min) / Range.Span() * (End - Start);
    constexpr double limit = 1e7;
    // The clamp must come before the conversion, as a double too large for int has no defined
    // result.
    return static_cast<int>(std::lround(std::clamp(p, -limit, limit)));
}

double PixelToValue(int Pixel, TAxisRange Range, int Start, int End) {
    if (End == Start) return Range.Min;
    return Range.Min + static_cast<double>(Pixel - Start) / (End - Start) * Range.Span();
}

double LabelIncrement(TAxisRange Range, int AxisPixels, int MinSpacing) {
    const double span = std::fabs(Range.Span());
    // A NaN span would keep the loop below from ever ending.
    if (span == 0 || !std::isfinite(span)) return 1;
    // The most labels that fit, at least one; the raw step that gives them, then the next 1-2-5 step up.
    const int fitting = std::max(1, std::abs(AxisPixels) / std::max(MinSpacing, 1));
    const double raw = span / fitting;
    // Span 10 on 300 pixels with spacing 40 fits 7 labels: raw is about 1.43, power 1, and the
    // step 2.
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (;;) {
        for (double factor : {1.0, 2.0, 5.0})
            if (factor * power >= raw * (1 - 1e-9)) return factor * power;
        power *= 10;
    }
}

std::vector<double> LabelValues(TAxisRange Range, double Increment) {
    std::vector<double> values;
    if (!(Increment > 0) || Range.Span() < 0) return values;
    // Keeps a label at the range's end despite rounding: 0.3 / 0.1 falls just below 3 in double.
    const double tolerance = Increment * 1e-9;
    const double first = std::ceil((Range.Min - tolerance) / Increment);
    const double last = std::floor((Range.Max + tolerance) / Increment);
    // A range zoomed out a long way still gets a bounded number of labels.
    if (last - first > 10000) return values;
    // Multiplying afresh keeps rounding errors from adding up.
    for (double k = first; k <= last; ++k) values.push_back(k * Increment);
    return values;
}

std::string FormatAxisValue(double Value, double Increment) {
    int decimals = 0;
    // Counts the shifts by ten until the step is whole: 0.25, 2.5, 25 gives two decimals.
    for (double step = Increment; decimals < 10 && std::fabs(step - std::round(step)) > 1e-9 * std::max(1.0, step);
         step *= 10)
        ++decimals;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, Value);
    std::string text = buffer;
    // A range starting at 0 yields negative zero from the ceil in LabelValues, which prints with a
    // minus sign.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return text;
}

} // namespace chart
