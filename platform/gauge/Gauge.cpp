// The progress gauge (see Gauge.h).
#include "platform/gauge/Gauge.h"

#include "platform/rtl/SysUtils.h"

namespace gauge {

namespace {

using Gauge_Wide = __int128;

// The smallest progress at which the percentage reaches Percent (the range may span all of int64_t).
int64_t Gauge_PercentStart(int Percent, int64_t Min, int64_t Max) {
    // The subtraction runs in 128 bits because Max - Min overflows int64_t when the range is wider
    // than half its span.
    const Gauge_Wide range = Gauge_Wide{Max} - Min;
    // Adding 99 before dividing rounds up, the counterpart of the rounding down in PercentDone.
    // For 0 to 3 and 34 percent, (102 + 99) / 100 gives 2, since progress 1 is still 33 percent.
    // With Percent in 0 to 100 the result lies within Min to Max, so the cast loses nothing.
    return static_cast<int64_t>(Min + (Percent * range + 99) / 100);
}

} // namespace

int PercentDone(int64_t Min, int64_t Max, int64_t Progress) {
    if (Max <= Min) return 0;
    const Gauge_Wide done = Gauge_Wide{std::clamp(Progress, Min, Max)} - Min;
    // Rounds down, so 100 appears only when Progress has reached Max. The product needs the wide
    // type as much as the difference does.
    return static_cast<int>(done * 100 / (Gauge_Wide{Max} - Min));
}

int FillSize(int Percent, int Extent) {
    if (Extent <= 0) return 0;
    // 42 percent of 98 pixels is 41.16, which gives 41. The 64-bit product keeps a large Extent
    // from overflowing.
    return static_cast<int>(int64_t{Extent} * std::clamp(Percent, 0, 100) / 100);
}

TCGauge::TCGauge(vcl::TComponent* AOwner) : vcl::TGraphicControl(AOwner) {
    // The gauge paints every pixel of its rectangle, so it can paint itself at once without its parent.
    SetControlStyle(ControlStyle() + vcl::csOpaque);
    SetBounds(0, 0, 100, 100);
    // Sets nextChange_, which starts at 0; left so, a step to any progress from 0 up would take
    // the slow path through PercentMoved.
    UpdatePercent();
}

TCGauge::~TCGauge() = default;

void TCGauge::DescribeClass(vcl::TClassBuilder& p) {
    Publish(p, {"Align", "Anchors", "Constraints", "Enabled", "Font", "ParentFont", "PopupMenu", "Visible", "OnClick",
                "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
    // The defaults given here repeat the initial values of the fields in Gauge.h, so a change to
    // one belongs in the other too.
    p.Prop("MinValue", &TCGauge::MinValue, &TCGauge::SetMinValue).Default(int64_t{0});
    p.Prop("MaxValue", &TCGauge::MaxValue, &TCGauge::SetMaxValue).Default(int64_t{100});
    p.Prop("Progress", &TCGauge::Progress, &TCGauge::SetProgress).Default(int64_t{0});
    p.Prop("ForeColor", &TCGauge::ForeColor, &TCGauge::SetForeColor).Default(gdi::clBlack).Idents(vcl::ColorIdents());
    p.Prop("BackColor", &TCGauge::BackColor, &TCGauge::SetBackColor).Default(gdi::clWhite).Idents(vcl::ColorIdents());
    p.Prop("ShowText", &TCGauge::ShowText, &TCGauge::SetShowText).Default(true);
    p.Prop("BorderStyle", &TCGauge::BorderStyle, &TCGauge::SetBorderStyle).Default(bsSingle);
}

// ---- range and progress --------------------------------------------------------------------------------------------

void TCGauge::UpdatePercent() {
    percent_ = gauge::PercentDone(min_, max_, progress_);
    // For 0 to 250 at progress 5 the percentage is 2, thisChange_ is 5 and nextChange_ is 8, so
    // SetProgress can take 6 and 7 with two comparisons.
    thisChange_ = Gauge_PercentStart(percent_, min_, max_);
    // At 100 percent, or with an empty range, there is no higher percentage to wait for, so the
    // upper bound moves out of reach.
    nextChange_ = percent_ >= 100 || max_ <= min_ ? std::numeric_limits<int64_t>::max()
                                                  : Gauge_PercentStart(percent_ + 1, min_, max_);
}

void TCGauge::PercentMoved() {
    // Has to be read before UpdatePercent, because Shown works from percent_.
    const TShown before = Shown();
    UpdatePercent();
    // On a narrow bar without text several percentages can look alike: 1 and 2 percent of 48
    // pixels both fill 0, so nothing is repainted.
    if (Shown() != before) Repaint();
}

// Runs after min_ or max_ has been stored, and needs min_ <= max_, which std::clamp requires. It
// sets progress_ directly because the bounds SetProgress compares against still belong to the old
// range.
void TCGauge::RangeChanged(bool RepaintAlways) {
    const TShown before = Shown();
    progress_ = std::clamp(progress_, min_, max_);
    UpdatePercent();
    if (RepaintAlways || Shown() != before) Repaint();
}

void TCGauge::SetMinValue(int64_t Value) {
    if (Value == min_) return;
    // Checked before anything is stored, so the exception leaves the gauge as it was. Equal ends
    // are allowed and make an empty range.
    if (Value > max_)
        throw rtl::EInvalidOperation(rtl::Format("The minimum %d lies above the maximum %d", Value, max_));
    min_ = Value;
    RangeChanged(false);
}

// When both ends move, the order of the two setters matters: from 0 to 100 up to 200 to 300, the
// maximum has to go first, or SetMinValue(200) throws.
void TCGauge::SetMaxValue(int64_t Value) {
    if (Value == max_) return;
    if (Value < min_)
        throw rtl::EInvalidOperation(rtl::Format("The maximum %d lies below the minimum %d", Value, min_));
    max_ = Value;
    RangeChanged(false);
}

void TCGauge::ProgressChanged(int64_t Position, int64_t Max) {
    // A negative Max becomes 0, which keeps the range valid but empty.
    Max = std::max<int64_t>(Max, 0);
    // Only a different range counts as a new run; a report with the same Max takes the cheap path
    // through SetProgress.
    if (min_ != 0 || max_ != Max) {
        min_ = 0;
        max_ = Max;
        // Stored unclamped, since RangeChanged pulls it into the new range.
        progress_ = Position;
        RangeChanged(true);
        return;
    }
    SetProgress(Position);
}

// ---- look ----------------------------------------------------------------------------------------------------------

void TCGauge::SetForeColor(TColor Value) {
    if (foreColor_ == Value) return;
    foreColor_ = Value;
    Invalidate();
}

void TCGauge::SetBackColor(TColor Value) {
    if (backColor_ == Value) return;
    backColor_ = Value;
    Invalidate();
}

void TCGauge::SetShowText(bool Value) {
    if (showText_ == Value) return;
    showText_ = Value;
    Invalidate();
}

void TCGauge::SetBorderStyle(TGaugeBorderStyle Value) {
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    Invalidate();
}

std::string TCGauge::PercentText() const {
    return std::to_string(percent_) + "%";
}

// The frame takes one pixel on each side, so a bordered gauge 100 wide has a bar of 98. Shown and
// DrawGauge both measure through here, which keeps the repaint test in step with what is drawn.
TRect TCGauge::BarRect(const TRect& Rect) const {
    TRect r = Rect;
    if (borderStyle_ == bsSingle) gdi::InflateRect(r, -1, -1);
    return r;
}

TCGauge::TShown TCGauge::Shown() const {
    return {FillSize(percent_, std::max(BarRect({0, 0, Width(), Height()}).Width(), 0)), showText_ ? percent_ : -1};
}

void TCGauge::Paint() {
    DrawGauge(*Canvas(), {0, 0, Width(), Height()});
}

void TCGauge::DrawGauge(vcl::TCanvas& Canvas, const TRect& Rect) const {
    if (gdi::IsRectEmpty(Rect)) return;
    vcl::TBrush* brush = Canvas.Brush();
    if (borderStyle_ == bsSingle) {
        brush->SetStyle(vcl::bsSolid);
        brush->SetColor(gdi::clBlack);
        Canvas.FrameRect(Rect);
    }
    const TRect bar = BarRect(Rect);
    // With a border, a gauge up to two pixels wide or high is all frame.
    if (gdi::IsRectEmpty(bar)) return;
    const int fill = FillSize(percent_, bar.Width());
    // The two parts share the edge at bar.Left + fill and cover the bar without overlap.
    const TRect done{bar.Left, bar.Top, bar.Left + fill, bar.Bottom};
    const TRect left{bar.Left + fill, bar.Top, bar.Right, bar.Bottom};
    brush->SetStyle(vcl::bsSolid);
    brush->SetColor(foreColor_);
    Canvas.FillRect(done);
    brush->SetColor(backColor_);
    Canvas.FillRect(left);
    if (!showText_) return;

    // The text in the middle of the bar: in the font's colour over the empty part, in the back colour over the
    // filled part, so that it reads over both.
    Canvas.Font()->Assign(Font());
    const std::string text = PercentText();
    // Measured after the gauge's font is assigned, since the extent depends on it.
    const gdi::TSize size = Canvas.TextExtent(text);
    const int x = bar.Left + (bar.Width() - size.cx) / 2, y = bar.Top + (bar.Height() - size.cy) / 2;
    // A clear brush keeps the text output from painting a background over the bar.
    brush->SetStyle(vcl::bsClear);
    // Both passes write at the same position and are clipped to their own part, so a digit that
    // straddles the edge changes colour in the middle.
    Canvas.TextRect(left, x, y, text);
    Canvas.Font()->SetColor(backColor_);
    Canvas.TextRect(done, x, y, text);
    brush->SetStyle(vcl::bsSolid);
}

} // namespace gauge
