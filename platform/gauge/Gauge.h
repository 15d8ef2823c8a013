// The progress gauge `TCGauge`: a windowless control, a horizontal bar that fills from the left in ForeColor as
// Progress moves from MinValue to MaxValue, over BackColor, with the percentage done ("42%") in the middle in its
// Font and a black frame.
//
// Long runs drive it from inside their handler, where no message is dispatched, so the gauge repaints at once
// (Repaint: it is opaque, so it paints itself through its parent's window DC, and what it drew is on the screen
// before Repaint returns) instead of waiting for a paint message, and it does so only when what it shows changes:
// the width of the filled part or the percentage text. Both follow the whole percentage done, so a run of any
// length repaints the gauge at most 101 times (0% to 100%), and a step that changes nothing costs a comparison.
//
// The gauge is also a progress sink (rtl/Progress.h): the program's logic reports its runs to it directly. A new
// range from the sink starts a run, and the gauge shows it at once, even before the first percent is done.
//
// Not here: showing and hiding the gauge around a run (the window that owns it does that).
#pragma once

#include "platform/rtl/Progress.h"
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace gauge {

using gdi::TColor;
using gdi::TRect;

VCL_ENUM(TGaugeBorderStyle, bsNone, bsSingle)

// The whole percentage done (0 to 100) of Progress within Min to Max; an empty range counts as nothing done.
int PercentDone(int64_t Min, int64_t Max, int64_t Progress);
// The filled width of a bar Extent pixels wide at that percentage (whole pixels, rounded down).
int FillSize(int Percent, int Extent);

class TCGauge : public vcl::TGraphicControl, public rtl::ProgressSink {
    VCL_CLASS(TCGauge, vcl::TGraphicControl)
public:
    explicit TCGauge(vcl::TComponent* AOwner);
    ~TCGauge() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- range and progress
    // Progress always lies within MinValue to MaxValue: a new range pulls it in, and a progress outside is held at
    // the nearer end. A minimum above the maximum (or a maximum below the minimum) raises EInvalidOperation and
    // changes nothing.
    int64_t MinValue() const { return min_; }
    void SetMinValue(int64_t Value);
    int64_t MaxValue() const { return max_; }
    void SetMaxValue(int64_t Value);
    int64_t Progress() const { return progress_; }
    void SetProgress(int64_t Value) {
        Value = std::clamp(Value, min_, max_);
        if (Value == progress_) return;
        progress_ = Value;
        if (Value >= nextChange_ || Value < thisChange_) PercentMoved();
    }
    void AddProgress(int64_t Value) {
        // Saturating, so that a huge step cannot wrap around.
        if (Value > 0 && progress_ > std::numeric_limits<int64_t>::max() - Value)
            SetProgress(max_);
        else if (Value < 0 && progress_ < std::numeric_limits<int64_t>::min() - Value)
            SetProgress(min_);
        else
            SetProgress(progress_ + Value);
    }
    int PercentDone() const { return percent_; }

    // ---- look
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor Value);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor Value);
    bool ShowText() const { return showText_; }
    void SetShowText(bool Value);
    TGaugeBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TGaugeBorderStyle Value);
    // The text shown: the percentage done and "%", written in Font (its colour over the empty part, BackColor over
    // the bar).
    std::string PercentText() const;
    // Draws the gauge into a rectangle of a canvas (its own when it paints).
    void DrawGauge(vcl::TCanvas& Canvas, const TRect& Rect) const;

    // ---- as a progress sink: 0 to Max, at Position
    void ProgressChanged(int64_t Position, int64_t Max) override;

protected:
    void Paint() override;

private:
    // What the gauge shows, as far as a repaint goes: the filled width and the percentage text (-1: no text).
    struct TShown {
        int Fill = 0;
        int Percent = -1;
        bool operator==(const TShown&) const = default;
    };
    TShown Shown() const;
    TRect BarRect(const TRect& Rect) const;
    // The percentage moved past one of its bounds: find the new one and repaint when the picture changed.
    void PercentMoved();
    // Recomputes the percentage and the progress values at which it changes next.
    void UpdatePercent();
    void RangeChanged(bool RepaintAlways);

    int64_t min_ = 0;
    int64_t max_ = 100;
    int64_t progress_ = 0;
    int percent_ = 0;
    // The percentage stays as it is while thisChange_ <= Progress < nextChange_.
    int64_t thisChange_ = 0;
    int64_t nextChange_ = 0;
    TColor foreColor_ = gdi::clBlack;
    TColor backColor_ = gdi::clWhite;
    bool showText_ = true;
    TGaugeBorderStyle borderStyle_ = bsSingle;
};

} // namespace gauge
