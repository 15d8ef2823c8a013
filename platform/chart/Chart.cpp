// The line chart (see Chart.h): its series, title and axes, the page and zoom state, panning with the mouse, and the
// drawing.
#include "platform/chart/Chart.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Streaming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

using namespace vcl;

namespace {

// Shared by Points and Series. Since it never returns, both can index right after their bounds
// check without an else branch.
[[noreturn]] void Chart_IndexError(int index) {
    throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, index));
}

void Chart_SetLabelFont(TFont& font, TColor color, int height) {
    font.SetName("Arial");
    font.SetHeight(height);
    font.SetColor(color);
}

} // namespace

int TChartFrame::Scaled(int Pixels) const {
    // Rounds to the nearest pixel but never below 1, so a thin line or gap does not vanish: at
    // Scale 1.5, Scaled(3) is 5. Scaled(0) is 1 as well, so callers for whom zero means "nothing"
    // must test for it first, as ShownVertical does.
    return std::max(1, static_cast<int>(std::lround(Pixels * Scale)));
}

// ---- TSeriesPointer ------------------------------------------------------------------------------------------------

void TSeriesPointer::DescribeClass(TClassBuilder& p) {
    p.Prop("Visible", &TSeriesPointer::Visible, &TSeriesPointer::SetVisible).Default(false);
    p.Prop("HorizSize", &TSeriesPointer::HorizSize, &TSeriesPointer::SetHorizSize).Default(4);
    p.Prop("VertSize", &TSeriesPointer::VertSize, &TSeriesPointer::SetVertSize).Default(4);
}

// Copies the fields directly instead of through the setters, so three new values are announced by
// a single Changed.
void TSeriesPointer::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TSeriesPointer*>(Source)) {
        visible_ = p->visible_;
        horizSize_ = p->horizSize_;
        vertSize_ = p->vertSize_;
        Changed();
        return;
    }
    // Reached for a source of another type and for null, since dynamic_cast gives null for both;
    // the base class decides what happens then.
    TPersistent::Assign(Source);
}

void TSeriesPointer::SetVisible(bool Value) {
    if (visible_ == Value) return;
    visible_ = Value;
    Changed();
}

void TSeriesPointer::SetHorizSize(int Value) {
    // Clamped before the comparison, so setting -3 on a size of 0 counts as no change and causes
    // no repaint.
    Value = std::max(Value, 0);
    if (horizSize_ == Value) return;
    horizSize_ = Value;
    Changed();
}

void TSeriesPointer::SetVertSize(int Value) {
    Value = std::max(Value, 0);
    if (vertSize_ == Value) return;
    vertSize_ = Value;
    Changed();
}

// TLineSeries hooks OnChange in its constructor; from there the call goes on to
// TChartSeries::Changed and the chart's Invalidate.
void TSeriesPointer::Changed() {
    OnChange(this);
}

// ---- TChartSeries --------------------------------------------------------------------------------------------------

TChartSeries::TChartSeries(TComponent* AOwner) : TComponent(AOwner) {}

// Leaves the chart first, because the chart keeps plain pointers to its series and would otherwise
// go on drawing a destroyed one.
TChartSeries::~TChartSeries() {
    SetParentChart(nullptr);
}

void TChartSeries::DescribeClass(TClassBuilder& p) {
    p.Prop("SeriesColor", &TChartSeries::SeriesColor, &TChartSeries::SetSeriesColor)
        .Default(gdi::clRed)
        .Idents(ColorIdents());
    p.Prop("ColorEachPoint", &TChartSeries::ColorEachPoint, &TChartSeries::SetColorEachPoint).Default(false);
}

// Keeps both sides of the link in step, whichever side starts. RemoveSeries and AddSeries call
// back here, and the recursion ends because the list is changed before the callback: a second
// RemoveSeries finds nothing to erase, a second AddSeries finds the series already listed. Keep
// that order when changing any of the three.
void TChartSeries::SetParentChart(TChart* Value) {
    if (chart_ == Value) return;
    if (chart_) chart_->RemoveSeries(this);
    chart_ = Value;
    if (chart_) chart_->AddSeries(this);
}

TComponent* TChartSeries::GetParentComponent() const {
    return chart_;
}

// A parent that is not a chart becomes null in the cast and so detaches the series, while
// ReadState leaves the link alone in that case.
void TChartSeries::SetParentComponent(TComponent* Value) {
    SetParentChart(dynamic_cast<TChart*>(Value));
}

void TChartSeries::ReadState(TReader& Reader) {
    if (auto* chart = dynamic_cast<TChart*>(Reader.Parent)) SetParentChart(chart);
    TComponent::ReadState(Reader);
}

void TChartSeries::SetSeriesColor(TColor Value) {
    if (seriesColor_ == Value) return;
    seriesColor_ = Value;
    Changed();
}

void TChartSeries::SetColorEachPoint(bool Value) {
    if (colorEachPoint_ == Value) return;
    colorEachPoint_ = Value;
    Changed();
}

void TChartSeries::Clear() {
    points_.clear();
    // A new set of points starts on its first page, every axis following it.
    if (chart_) {
        chart_->UndoZoom();
        chart_->SetPage(1);
    }
    Changed();
}

// Points stay in the order they are added, and the line joins them in that order; X is not sorted.
// The result is the index of the new point, valid until Clear.
int TChartSeries::AddXY(double X, double Y, std::string_view Label, TColor Color) {
    points_.push_back({X, Y, std::string(Label), Color});
    Changed();
    return Count() - 1;
}

const TChartPoint& TChartSeries::Points(int Index) const {
    if (Index < 0 || Index >= Count()) Chart_IndexError(Index);
    return points_[static_cast<size_t>(Index)];
}

// A point's own colour counts only while ColorEachPoint is on and the colour is not
// clChartDefault; otherwise the series colour is used. Points checks the index, so a bad one
// throws here too.
TColor TChartSeries::ValueColor(int Index) const {
    const TColor own = Points(Index).Color;
    return colorEachPoint_ && own != clChartDefault ? own : seriesColor_;
}

// A series without a chart has nothing to repaint; its data is drawn once it joins one.
void TChartSeries::Changed() {
    if (chart_) chart_->Invalidate();
}

// ---- TLineSeries ---------------------------------------------------------------------------------------------------

TLineSeries::TLineSeries(TComponent* AOwner) : TChartSeries(AOwner), pointer_(std::make_unique<TSeriesPointer>()) {
    pointer_->OnChange = [this](TObject*) { Changed(); };
}

TLineSeries::~TLineSeries() = default;

void TLineSeries::DescribeClass(TClassBuilder& p) {
    p.Prop("Pointer", &TLineSeries::Pointer, &TLineSeries::SetPointer);
}

namespace {

// Cuts the segment a-b to the rectangle (edges inclusive); false when nothing of it lies inside.
bool Chart_ClipSegment(double& x0, double& y0, double& x1, double& y1, const TRect& r) {
    // The segment is taken as a + t * (b - a) with t from 0 to 1, and each edge narrows that
    // interval. With columns 0 to 100 and a level line from x = -50 to 150 inside the rows, the
    // left edge gives t0 = 50 / 200 = 0.25 and the right edge t1 = 150 / 200 = 0.75, so the line
    // is cut to x = 0 to 100.
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    // One entry for each edge: left, right, top, bottom. A negative p means the segment comes in
    // across that edge, a positive one that it goes out; q is the distance of the start point from
    // the edge, negative when it starts outside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - r.Left, (r.Right - 1) - x0, y0 - r.Top, (r.Bottom - 1) - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either wholly beyond it or not cut by
        // it. This also avoids a division by zero, and a segment of length zero passes when its
        // point lies inside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The start is kept aside because x0 and y0 are overwritten before the new end is worked out
    // from them.
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

// A value's place in pixels, unrounded (lines are cut to the plot before they are rounded).
double Chart_PlaceX(const TChartFrame& f, double x) {
    // Min lands on the plot's first column and Max on its last, Right - 1. With Left 10 and Right
    // 111, the range runs from 10 to 110 and its middle is at 60. A range without extent would
    // divide by zero, so its values go to that same middle column.
    const double span = f.Horizontal.Span();
    return span == 0 ? (f.Plot.Left + f.Plot.Right - 1) / 2.0
                     : f.Plot.Left + (x - f.Horizontal.Min) / span * (f.Plot.Right - 1 - f.Plot.Left);
}

double Chart_PlaceY(const TChartFrame& f, double y) {
    // Turned over against Chart_PlaceX, since pixel rows count downwards: Min is on the bottom
    // row, Bottom - 1, and Max on Top.
    const double span = f.Vertical.Span();
    return span == 0 ? (f.Plot.Top + f.Plot.Bottom - 1) / 2.0
                     : (f.Plot.Bottom - 1) - (y - f.Vertical.Min) / span * (f.Plot.Bottom - 1 - f.Plot.Top);
}

int Chart_Round(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// In unscaled pixels; ShownVertical scales it and widens the automatic range accordingly. A hidden
// pointer asks for no room.
TPoint TLineSeries::MarkReach() const {
    return Pointer()->Visible() ? TPoint{Pointer()->HorizSize(), Pointer()->VertSize()} : TPoint{0, 0};
}

void TLineSeries::DrawValues(TCanvas& Canvas, const TChartFrame& Frame) const {
    if (Count() == 0 || gdi::IsRectEmpty(Frame.Plot)) return;
    TPen* pen = Canvas.Pen();
    pen->SetStyle(psSolid);
    pen->SetMode(pmCopy);
    pen->SetWidth(Frame.Scaled(1));

    // The line: the part of each segment inside the plot, in the colour of the point it leads to. Every segment is
    // drawn to its end, so the points themselves are not left out where one segment stops and the next begins.
    for (int i = 1; i < Count(); ++i) {
        double x0 = Chart_PlaceX(Frame, Points(i - 1).X), y0 = Chart_PlaceY(Frame, Points(i - 1).Y);
        double x1 = Chart_PlaceX(Frame, Points(i).X), y1 = Chart_PlaceY(Frame, Points(i).Y);
        // The loop walks all points whatever page is shown; segments wholly outside the shown
        // ranges drop out here, while one leading in from a neighbouring page is drawn up to the
        // plot's edge.
        if (!Chart_ClipSegment(x0, y0, x1, y1, Frame.Plot)) continue;
        pen->SetColor(ValueColor(i));
        const TPoint a{Chart_Round(x0), Chart_Round(y0)}, b{Chart_Round(x1), Chart_Round(y1)};
        const TPoint line[] = {a, b};
        Canvas.Polyline(line);
        // A GDI line stops short of its end pixel, so the end is set by hand. When the cut segment
        // shrinks to one pixel (a equals b), this is what makes it visible.
        Canvas.SetPixels(b.X, b.Y, ValueColor(i));
    }
    // A single point has no segment leading to it, so the loop above draws nothing and the point
    // gets its pixel here.
    if (Count() == 1) {
        const TPoint p = Frame.ToPixel(Points(0).X, Points(0).Y);
        if (gdi::PtInRect(Frame.Plot, p)) Canvas.SetPixels(p.X, p.Y, ValueColor(0));
    }

    // The pointers: a rectangle framed in black around each point that lies in the plot.
    if (!Pointer()->Visible()) return;
    // Rounded directly instead of through Scaled, which would turn a size of 0 into 1.
    const int h = Chart_Round(Pointer()->HorizSize() * Frame.Scale),
              v = Chart_Round(Pointer()->VertSize() * Frame.Scale);
    pen->SetColor(gdi::clBlack);
    Canvas.Brush()->SetStyle(bsSolid);
    for (int i = 0; i < Count(); ++i) {
        const TChartPoint& point = Points(i);
        // Decided by the point's value, with both ends of the ranges counted as inside. A
        // rectangle around a point near the edge may still reach out of the plot; the clipping set
        // by Chart_PaintSeries cuts it there.
        if (point.X < Frame.Horizontal.Min || point.X > Frame.Horizontal.Max || point.Y < Frame.Vertical.Min ||
            point.Y > Frame.Vertical.Max)
            continue;
        const TPoint p = Frame.ToPixel(point.X, point.Y);
        Canvas.Brush()->SetColor(ValueColor(i));
        // The right and bottom edges of a rectangle are exclusive, hence the + 1: with h = 4 it
        // covers columns p.X - 4 to p.X + 4, nine in all, with the point in the middle.
        Canvas.Rectangle(p.X - h, p.Y - v, p.X + h + 1, p.Y + v + 1);
    }
}

// ---- TChartTitle ---------------------------------------------------------------------------------------------------

TChartTitle::TChartTitle() : text_(std::make_unique<rtl::TStringList>()), font_(std::make_unique<TFont>()) {
    // The font is set up before it is hooked, so this does not reach Changed, whose own OnChange
    // is filled in by the chart only after this constructor has finished.
    Chart_SetLabelFont(*font_, gdi::clBlue, -13);
    text_->OnChange = [this] { Changed(); };
    font_->OnChange = [this](TObject*) { Changed(); };
}

TChartTitle::~TChartTitle() = default;

void TChartTitle::DescribeClass(TClassBuilder& p) {
    p.Prop("Text", &TChartTitle::Text, &TChartTitle::SetText);
    p.Prop("Font", &TChartTitle::Font, &TChartTitle::SetFont);
    p.Prop("Visible", &TChartTitle::Visible, &TChartTitle::SetVisible).Default(true);
}

void TChartTitle::Assign(TPersistent* Source) {
    if (auto* t = dynamic_cast<TChartTitle*>(Source)) {
        // No Changed call is needed here: the text and the font report through the handlers hooked
        // in the constructor, and SetVisible reports itself when the value differs.
        text_->Assign(*t->text_);
        font_->Assign(t->font_.get());
        SetVisible(t->visible_);
        return;
    }
    TPersistent::Assign(Source);
}

void TChartTitle::SetVisible(bool Value) {
    if (visible_ == Value) return;
    visible_ = Value;
    Changed();
}

void TChartTitle::Changed() {
    OnChange(this);
}

// ---- TChartAxis ----------------------------------------------------------------------------------------------------

TChartAxis::TChartAxis() : labelsFont_(std::make_unique<TFont>()) {
    Chart_SetLabelFont(*labelsFont_, gdi::clBlack, -11);
    labelsFont_->OnChange = [this](TObject*) { Changed(); };
}

TChartAxis::~TChartAxis() = default;

void TChartAxis::DescribeClass(TClassBuilder& p) {
    p.Prop("Automatic", &TChartAxis::Automatic, &TChartAxis::SetAutomatic).Default(true);
    p.Prop("LabelsFont", &TChartAxis::LabelsFont, &TChartAxis::SetLabelsFont);
}

void TChartAxis::Assign(TPersistent* Source) {
    if (auto* a = dynamic_cast<TChartAxis*>(Source)) {
        // Set directly, not through SetMinMax, which would switch Automatic off even when the
        // source axis has it on.
        automatic_ = a->automatic_;
        range_ = a->range_;
        labelsFont_->Assign(a->labelsFont_.get());
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// Leaves range_ untouched, so an axis switched to automatic and back shows its last fixed range
// again.
void TChartAxis::SetAutomatic(bool Value) {
    if (automatic_ == Value) return;
    automatic_ = Value;
    Changed();
}

// Fixes the axis to a range; this is how zooming and panning take an axis out of automatic mode.
// Ends given the wrong way round are swapped, so SetMinMax(10, 2) stores 2 to 10 and Min never
// exceeds Max.
void TChartAxis::SetMinMax(double Min, double Max) {
    if (Min > Max) std::swap(Min, Max);
    range_ = {Min, Max};
    automatic_ = false;
    Changed();
}

void TChartAxis::Changed() {
    OnChange(this);
}

// ---- TChart: state -------------------------------------------------------------------------------------------------

TChart::TChart(TComponent* AOwner)
    : TCustomControl(AOwner), title_(std::make_unique<TChartTitle>()), leftAxis_(std::make_unique<TChartAxis>()),
      bottomAxis_(std::make_unique<TChartAxis>()) {
    // The chart covers its whole window, so nothing needs erasing beneath it.
    SetControlStyle(ControlStyle() + csOpaque);
    SetColor(gdi::clBtnFace);
    SetBounds(0, 0, 400, 250);
    // The parts call back into this chart through a captured pointer. The chart owns them, and
    // each change in them ends in an Invalidate.
    title_->OnChange = [this](TObject*) { Changed(); };
    leftAxis_->OnChange = [this](TObject*) { Changed(); };
    bottomAxis_->OnChange = [this](TObject*) { Changed(); };
}

TChart::~TChart() {
    while (!series_.empty()) series_.back()->SetParentChart(nullptr);
}

void TChart::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align", "Anchors", "Constraints", "Enabled", "PopupMenu", "Visible", "OnClick", "OnDblClick",
                "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
    p.Prop("Color", &TChart::Color, &TChart::SetColor)
        .Default(gdi::clBtnFace)
        .Stored(&TChart::IsColorStored)
        .Idents(ColorIdents());
    p.Prop("Title", &TChart::Title, &TChart::SetTitle);
    p.Prop("BackColor", &TChart::BackColor, &TChart::SetBackColor).Default(clChartDefault).Idents(ColorIdents());
    p.Prop("LeftAxis", &TChart::LeftAxis, &TChart::SetLeftAxis);
    p.Prop("BottomAxis", &TChart::BottomAxis, &TChart::SetBottomAxis);
    p.Prop("MaxPointsPerPage", &TChart::MaxPointsPerPage, &TChart::SetMaxPointsPerPage).Default(0);
    p.Prop("AnimatedZoom", &TChart::AnimatedZoom, &TChart::SetAnimatedZoom).Default(false);
    p.Prop("AnimatedZoomSteps", &TChart::AnimatedZoomSteps, &TChart::SetAnimatedZoomSteps).Default(8);
    p.Prop("AllowPanning", &TChart::AllowPanning, &TChart::SetAllowPanning).Default(true);
}

void TChart::SetBackColor(TColor Value) {
    if (backColor_ == Value) return;
    backColor_ = Value;
    Changed();
}

TChartSeries* TChart::Series(int Index) const {
    if (Index < 0 || Index >= SeriesCount()) Chart_IndexError(Index);
    return series_[static_cast<size_t>(Index)];
}

// Also the second half of SetParentChart. A series already listed is ignored, which stops the
// mutual calls and keeps one series from being drawn twice.
void TChart::AddSeries(TChartSeries* Series) {
    if (std::find(series_.begin(), series_.end(), Series) != series_.end()) return;
    series_.push_back(Series);
    if (Series->ParentChart() != this) Series->SetParentChart(this);
    Changed();
}

void TChart::RemoveSeries(TChartSeries* Series) {
    auto it = std::find(series_.begin(), series_.end(), Series);
    if (it == series_.end()) return;
    // Erased before the series is told, so that its call back into RemoveSeries finds nothing and
    // returns.
    series_.erase(it);
    if (Series->ParentChart() == this) Series->SetParentChart(nullptr);
    Changed();
}

// Series are components, not controls, so they are added to what the base class reports. A series
// with an owner other than Root is left out.
void TChart::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TCustomControl::GetChildren(Proc, Root);
    for (TChartSeries* s : series_)
        if (s->Owner() == Root) Proc(s);
}

// Only marks the window for painting, so several changes in a row can be served by one paint. Code
// that must show a state at once, like the animated zoom, calls Repaint.
void TChart::Changed() {
    Invalidate();
}

void TChart::SetMaxPointsPerPage(int Value) {
    Value = std::max(Value, 0);
    if (maxPointsPerPage_ == Value) return;
    maxPointsPerPage_ = Value;
    // A larger page size can leave fewer pages than before: with 2 pages left, page 10 becomes
    // page 2.
    page_ = std::min(page_, NumPages());
    // The page decides the shown range only while the bottom axis is automatic; a zoomed or panned
    // range would hide the new paging.
    bottomAxis_->SetAutomatic(true);
    Changed();
}

namespace {

// The longest series sets the number of pages, so shorter ones simply have no points on the last
// pages. Without any series the result is 0.
int Chart_LongestSeries(const std::vector<TChartSeries*>& series) {
    int n = 0;
    for (const TChartSeries* s : series) n = std::max(n, s->Count());
    return n;
}

} // namespace

int TChart::NumPages() const {
    return PageCount(Chart_LongestSeries(series_), maxPointsPerPage_);
}

// A page out of range is ignored, not clamped. Moving to another page ends a horizontal zoom or
// pan but leaves the left axis alone; setting the current page again returns early and so undoes
// nothing.
void TChart::SetPage(int Value) {
    if (Value < 1 || Value > NumPages() || Value == page_) return;
    page_ = Value;
    bottomAxis_->SetAutomatic(true);
    Changed();
}

namespace {

// An automatic range grown so that a mark reaching Reach pixels beyond a point at either end stays whole inside a
// plot Pixels pixels long (and one pixel clear of its frame).
TAxisRange Chart_RoomForMarks(TAxisRange range, int pixels, int reach) {
    // The marks' reach plus the one clear pixel is reserved at both ends, and the range is
    // stretched so that the old one fills what remains. For 0 to 100 in 111 pixels with reach 4,
    // pad is 5, inner is 100 and one pixel is worth 1, giving -5 to 105.
    const int pad = reach > 0 ? reach + 1 : 0;
    const int inner = pixels - 1 - 2 * pad;
    // A plot too small for the padding, a range without extent and one that is not a number keep
    // their range; the negated comparison catches the last case.
    if (pad == 0 || inner <= 0 || !(range.Span() > 0)) return range;
    const double perPixel = range.Span() / inner;
    return {range.Min - pad * perPixel, range.Max + pad * perPixel};
}

} // namespace

TAxisRange TChart::AutomaticHorizontal() const {
    // Starts with the ends crossed, so the first point replaces both. With no point on the page,
    // AutomaticRange receives +infinity and -infinity.
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    for (const TChartSeries* s : series_) {
        const TPageSpan span = PageSpan(s->Count(), maxPointsPerPage_, page_);
        for (int i = span.First; i < span.Last; ++i) {
            lowest = std::min(lowest, s->Points(i).X);
            highest = std::max(highest, s->Points(i).X);
        }
    }
    return AutomaticRange(lowest, highest);
}

// Looks at the points of all pages, unlike AutomaticHorizontal, so the vertical scale stays put
// while the user turns pages.
TAxisRange TChart::AutomaticVertical() const {
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    for (const TChartSeries* s : series_)
        for (int i = 0; i < s->Count(); ++i) {
            lowest = std::min(lowest, s->Points(i).Y);
            highest = std::max(highest, s->Points(i).Y);
        }
    return AutomaticRange(lowest, highest);
}

TAxisRange TChart::HorizontalRange() const {
    return bottomAxis_->Automatic() ? AutomaticHorizontal()
                                    : TAxisRange{bottomAxis_->Minimum(), bottomAxis_->Maximum()};
}

// Uses the plot height and scale remembered from the last drawing that set frame_, so a zoom
// starts from the range on screen. DrawChart works the automatic range out anew for the plot it is
// laying out.
TAxisRange TChart::VerticalRange() const {
    return leftAxis_->Automatic() ? ShownVertical(frame_.Plot.Height(), frame_.Scale)
                                  : TAxisRange{leftAxis_->Minimum(), leftAxis_->Maximum()};
}

// The temporary frame serves only to borrow Scaled for the marks' reach.
TAxisRange TChart::ShownVertical(int PlotHeight, double Scale) const {
    TChartFrame scaled;
    scaled.Scale = Scale;
    int reach = 0;
    for (const TChartSeries* s : series_)
        if (s->MarkReach().Y > 0) reach = std::max(reach, scaled.Scaled(s->MarkReach().Y));
    return Chart_RoomForMarks(AutomaticVertical(), PlotHeight, reach);
}

// Leaves both axes with fixed ranges until UndoZoom or another call makes them automatic again. A
// percentage of zero or less, or one that is not a number, is ignored.
void TChart::ZoomPercent(double Percent) {
    if (!(Percent > 0)) return;
    // Both starting ranges are read before the loop, since each SetMinMax changes what
    // HorizontalRange and VerticalRange return.
    const TAxisRange fromH = HorizontalRange(), fromV = VerticalRange();
    const TAxisRange toH = ZoomRange(fromH, Percent), toV = ZoomRange(fromV, Percent);
    if (animatedZoom_) {
        // Draws the steps in between only; the last one is the final range set below. With 4 steps
        // the loop shows t = 0.25, 0.5 and 0.75. Repaint draws at once, without which the steps
        // would merge into one paint.
        for (int step = 1; step < animatedZoomSteps_; ++step) {
            const double t = static_cast<double>(step) / animatedZoomSteps_;
            const TAxisRange h = InterpolateRange(fromH, toH, t), v = InterpolateRange(fromV, toV, t);
            bottomAxis_->SetMinMax(h.Min, h.Max);
            leftAxis_->SetMinMax(v.Min, v.Max);
            Repaint();
        }
    }
    bottomAxis_->SetMinMax(toH.Min, toH.Max);
    leftAxis_->SetMinMax(toV.Min, toV.Max);
}

void TChart::UndoZoom() {
    bottomAxis_->SetAutomatic(true);
    leftAxis_->SetAutomatic(true);
}

void TChart::SetAnimatedZoomSteps(int Value) {
    // At least 1, because ZoomPercent divides by it; with 1 there are no steps in between.
    animatedZoomSteps_ = std::max(Value, 1);
}

// DeltaX is in pixels of the plot last remembered in frame_, so nothing moves before there is one.
// The range spans Width - 1 pixels, from the first column to the last. Only the bottom axis is
// moved, and it becomes fixed.
void TChart::PanHorizontal(int DeltaX) {
    if (!allowPanning_ || DeltaX == 0 || gdi::IsRectEmpty(frame_.Plot)) return;
    const TAxisRange r = PanRange(HorizontalRange(), DeltaX, frame_.Plot.Width() - 1);
    bottomAxis_->SetMinMax(r.Min, r.Max);
}

// ---- TChart: the mouse ---------------------------------------------------------------------------------------------

// The right button pressed on the plot takes hold of the picture; the chart keeps the mouse until the button is
// released, so a drag that leaves the window goes on panning.
void TChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbRight && allowPanning_ && gdi::PtInRect(frame_.Plot, {X, Y})) {
        panning_ = true;
        panX_ = X;
        SetMouseCapture(true);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TChart::MouseMove(TShiftState Shift, int X, int Y) {
    if (panning_) {
        // A release the chart did not hear (the capture was taken away meanwhile) ends the drag here.
        if (!Shift.Contains(ssRight) || !allowPanning_) {
            EndPanning();
        } else if (X != panX_) {
            // Pans by the distance since the last move, because the range has already followed the
            // earlier ones. Pressed at 100 and moved to 110 and then 115, the picture shifts by 10
            // and then 5; measuring from the press would shift it by 25.
            PanHorizontal(X - panX_);
            panX_ = X;
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbRight && panning_) EndPanning();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TChart::EndPanning() {
    // Cleared before the capture is released, so whatever runs on the release finds the drag
    // already over.
    panning_ = false;
    SetMouseCapture(false);
}

// ---- TChart: drawing -----------------------------------------------------------------------------------------------

namespace {

// A font of the chart drawn at the canvas's scale.
void Chart_UseFont(TCanvas& canvas, const TFont& font, double scale) {
    canvas.Font()->Assign(const_cast<TFont*>(&font));
    // Taken from the chart's font, not from the canvas, so repeated use does not scale twice. The
    // sign of the height is kept: -11 at scale 1.5 becomes -17.
    if (scale != 1) canvas.Font()->SetHeight(static_cast<int>(std::lround(font.Height() * scale)));
}

// X is the column of the value's tick; the text is centred on it but may be pushed sideways to
// stay inside the chart.
struct Chart_BottomLabel {
    int X;
    std::string Text;
};

// Where everything of one drawing goes, worked out before a pixel is painted.
struct Chart_Layout {
    TChartFrame Frame;
    int Margin = 0, Tick = 0, Gap = 0; // scaled
    int TitleTop = 0;
    // Stays 0 when there is no title to draw, which is what Chart_PaintTexts tests.
    int TitleLineHeight = 0;
    std::vector<std::pair<int, std::string>> LeftLabels; // pixel row, text
    int LeftLabelRight = 0;
    int LeftLabelHeight = 0;
    double LeftIncrement = 1;
    std::vector<Chart_BottomLabel> BottomLabels;
    int BottomLabelTop = 0;
};

// One labelled point anywhere, even on a page not shown, switches the whole bottom axis from round
// values to the points' labels.
bool Chart_AnyLabel(const std::vector<TChartSeries*>& series) {
    for (const TChartSeries* s : series)
        for (int i = 0; i < s->Count(); ++i)
            if (!s->Points(i).Label.empty()) return true;
    return false;
}

// The title's lines from Top down; returns where the plot may begin.
int Chart_LayOutTitle(TCanvas& canvas, const TChartTitle& title, Chart_Layout& l, int top) {
    const rtl::TStringList& lines = *title.Text();
    if (!title.Visible() || lines.Count() == 0) return top;
    Chart_UseFont(canvas, *title.Font(), l.Frame.Scale);
    l.TitleLineHeight = canvas.TextHeight("Wg");
    l.TitleTop = top;
    // With top 8, two lines of 15 pixels and a gap of 3, the plot may begin at 41.
    return top + l.TitleLineHeight * lines.Count() + l.Gap;
}

// The left axis labels at round steps of the shown vertical range, whose widest text decides where the plot begins.
void Chart_LayOutLeftAxis(TCanvas& canvas, const TChartAxis& axis, const TRect& rect, Chart_Layout& l) {
    // Needs the plot's Top and Bottom and the vertical range to be final; it sets Left and Right,
    // which the bottom axis relies on.
    TChartFrame& f = l.Frame;
    Chart_UseFont(canvas, *axis.LabelsFont(), f.Scale);
    l.LeftLabelHeight = canvas.TextHeight("0");
    l.LeftIncrement = LabelIncrement(f.Vertical, f.Plot.Height(), 2 * l.LeftLabelHeight);
    int widest = 0;
    std::vector<std::string> texts;
    const std::vector<double> values = LabelValues(f.Vertical, l.LeftIncrement);
    for (double v : values) {
        texts.push_back(FormatAxisValue(v, l.LeftIncrement));
        widest = std::max(widest, canvas.TextWidth(texts.back()));
    }
    f.Plot.Left = rect.Left + l.Margin + widest + l.Gap + l.Tick;
    // In a rectangle too narrow for the labels the plot becomes empty instead of turning inside
    // out, and DrawValues then draws nothing.
    f.Plot.Right = std::max(rect.Right - l.Margin - f.Scaled(8), f.Plot.Left);
    for (size_t i = 0; i < values.size(); ++i)
        l.LeftLabels.push_back({ValueToPixel(values[i], f.Vertical, f.Plot.Bottom - 1, f.Plot.Top), texts[i]});
    // With rect.Left 0, margin 8, widest text 30, gap 3 and tick 4, the plot starts at 45 and the
    // texts end at 37. The gap follows, then the tick from column 40 up to the frame line at 44.
    l.LeftLabelRight = f.Plot.Left - 1 - l.Tick - l.Gap;
}

// The bottom axis labels: the points' own labels, else the values at round steps; a label that would touch the one
// before it is left out, and none leaves the chart's rectangle.
void Chart_LayOutBottomAxis(TCanvas& canvas, const TChartAxis& axis, const std::vector<TChartSeries*>& series,
                            const TRect& rect, Chart_Layout& l) {
    const TChartFrame& f = l.Frame;
    Chart_UseFont(canvas, *axis.LabelsFont(), f.Scale);
    l.BottomLabelTop = f.Plot.Bottom + 1 + l.Tick + l.Gap / 2;
    std::vector<std::pair<double, std::string>> candidates;
    if (Chart_AnyLabel(series)) {
        for (const TChartSeries* s : series)
            for (int i = 0; i < s->Count(); ++i) {
                const TChartPoint& p = s->Points(i);
                if (p.X >= f.Horizontal.Min && p.X <= f.Horizontal.Max) candidates.push_back({p.X, p.Label});
            }
        // The overlap test below goes from left to right, so labels of several series must be
        // merged by value first. The stable sort lets the earlier series win where two points
        // share an X. A single series keeps the order its points were added in.
        if (series.size() > 1)
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
    } else {
        const double increment =
            LabelIncrement(f.Horizontal, f.Plot.Width(), canvas.TextWidth(FormatAxisValue(f.Horizontal.Max, 1)) + 24);
        for (double v : LabelValues(f.Horizontal, increment)) candidates.push_back({v, FormatAxisValue(v, increment)});
    }
    // The smallest int lets the first label through; adding the positive gap to it cannot
    // overflow.
    int lastRight = std::numeric_limits<int>::min();
    for (const auto& [value, text] : candidates) {
        if (text.empty()) continue;
        const int x = ValueToPixel(value, f.Horizontal, f.Plot.Left, f.Plot.Right - 1);
        const int w = canvas.TextWidth(text);
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when a text is wider than the chart. In a chart from 0 to 400, a text 40 wide
        // at x = 395 moves from 375 to 360. Chart_PaintTexts repeats this calculation, and the two
        // must agree or the overlap test no longer fits what is drawn.
        const int left = std::clamp(x - w / 2, rect.Left, std::max(rect.Left, rect.Right - w));
        if (left < lastRight + l.Gap * 2) continue;
        l.BottomLabels.push_back({x, text});
        lastRight = left + w;
    }
}

// The plot's background, the grid lines at the left labels, then the frame and the ticks.
void Chart_PaintFrame(TCanvas& canvas, const Chart_Layout& l, TColor backColor) {
    const TRect& plot = l.Frame.Plot;
    TBrush* brush = canvas.Brush();
    TPen* pen = canvas.Pen();
    brush->SetStyle(bsSolid);
    brush->SetColor(backColor == clChartDefault ? gdi::clBtnFace : backColor);
    canvas.FillRect(plot);
    // GDI draws dotted lines only with a pen one pixel wide, so the grid is not scaled as the
    // frame is.
    pen->SetWidth(1);
    pen->SetColor(gdi::clGray);
    pen->SetStyle(psDot);
    brush->SetStyle(bsClear);
    for (const auto& [y, text] : l.LeftLabels) {
        // Lines on the plot's first or last row would run right along the frame.
        if (y <= plot.Top || y >= plot.Bottom - 1) continue;
        canvas.MoveTo(plot.Left, y);
        canvas.LineTo(plot.Right, y);
    }
    pen->SetStyle(psSolid);
    pen->SetColor(gdi::clBlack);
    pen->SetWidth(l.Frame.Scaled(1));
    // The brush is still clear here, so the rectangle does not paint over the grid. At scale 1 the
    // frame lies one pixel outside the plot on each side and leaves all plot pixels to the series.
    canvas.Rectangle(plot.Left - 1, plot.Top - 1, plot.Right + 1, plot.Bottom + 1);
    pen->SetWidth(1);
    for (const auto& [y, text] : l.LeftLabels) {
        canvas.MoveTo(plot.Left - 1 - l.Tick, y);
        canvas.LineTo(plot.Left - 1, y);
    }
    for (const Chart_BottomLabel& label : l.BottomLabels) {
        canvas.MoveTo(label.X, plot.Bottom);
        canvas.LineTo(label.X, plot.Bottom + 1 + l.Tick);
    }
}

// The axes' labels and the title, transparent over whatever lies below.
void Chart_PaintTexts(TCanvas& canvas, const Chart_Layout& l, const TChartAxis& leftAxis, const TChartAxis& bottomAxis,
                      const TChartTitle& title, const TRect& rect) {
    const double scale = l.Frame.Scale;
    canvas.Brush()->SetStyle(bsClear);
    Chart_UseFont(canvas, *leftAxis.LabelsFont(), scale);
    for (const auto& [y, text] : l.LeftLabels)
        canvas.TextOut(l.LeftLabelRight - canvas.TextWidth(text), y - l.LeftLabelHeight / 2, text);
    Chart_UseFont(canvas, *bottomAxis.LabelsFont(), scale);
    for (const Chart_BottomLabel& label : l.BottomLabels) {
        const int w = canvas.TextWidth(label.Text);
        const int left = std::clamp(label.X - w / 2, rect.Left, std::max(rect.Left, rect.Right - w));
        canvas.TextOut(left, l.BottomLabelTop, label.Text);
    }
    if (l.TitleLineHeight > 0) {
        const rtl::TStringList& lines = *title.Text();
        Chart_UseFont(canvas, *title.Font(), scale);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string line = lines[i];
            const int w = canvas.TextWidth(line);
            // A title wider than the rectangle gets a negative offset and loses both ends evenly
            // to the clipping: 500 pixels in 400 start 50 to the left.
            canvas.TextOut(rect.Left + (rect.Width() - w) / 2, l.TitleTop + i * l.TitleLineHeight, line);
        }
    }
}

// The series, inside the plot only.
void Chart_PaintSeries(TCanvas& canvas, const TChartFrame& f, const std::vector<TChartSeries*>& series) {
    gdi::HDC dc = canvas.Handle();
    canvas.Refresh();
    const int saved = gdi::SaveDC(dc);
    // Only narrows the clipping that DrawChart has set, so the series stay inside both the plot
    // and the drawing's rectangle. RestoreDC is what widens it again.
    gdi::IntersectClipRect(dc, f.Plot.Left, f.Plot.Top, f.Plot.Right, f.Plot.Bottom);
    for (const TChartSeries* s : series) s->DrawValues(canvas, f);
    canvas.Refresh();
    gdi::RestoreDC(dc, saved);
}

} // namespace

void TChart::Paint() {
    Draw(*Canvas(), ClientRect());
}

// Fills the background and remembers the frame, so panning and zooming refer to this drawing.
// OnAfterDraw comes once the clipping is undone and frame_ is up to date.
void TChart::Draw(TCanvas& Canvas, const TRect& Rect) {
    DrawChart(Canvas, Rect, true, true);
    OnAfterDraw(this);
}

// Leaves the area around the plot unfilled and frame_ untouched, so the mouse goes on working with
// the plot on screen. OnAfterDraw is not called.
void TChart::PrintPartialCanvas(TCanvas& Canvas, const TRect& Rect) {
    DrawChart(Canvas, Rect, false, false);
}

void TChart::SaveToBitmapFile(const std::string& FileName) {
    // At least one pixel each way, so a chart sized to nothing still gives a picture.
    TBitmap picture(std::max(Width(), 1), std::max(Height(), 1), pf24bit);
    DrawChart(*picture.Canvas(), {0, 0, picture.Width(), picture.Height()}, false, false);
    // Written whole or not at all: a failed save keeps a file that was there.
    rtl::TStringStream bytes;
    picture.SaveToStream(bytes);
    rtl::WriteWholeFile(FileName, bytes.DataString());
}

// Works in two passes: everything is measured into the layout, then painted from it. An empty
// rectangle returns before frame_ is touched, so the last remembered plot stays in force.
void TChart::DrawChart(TCanvas& Canvas, const TRect& Rect, bool Panel, bool RememberFrame) {
    if (gdi::IsRectEmpty(Rect)) return;
    Chart_Layout l;
    TChartFrame& f = l.Frame;
    // Never below 1, so a coarse device does not shrink the chart; a device with twice
    // kPixelsPerInch gives 2.
    f.Scale = std::max(1.0, gdi::GetDeviceCaps(Canvas.Handle(), gdi::LOGPIXELSY) / double(gdi::kPixelsPerInch));
    l.Margin = f.Scaled(8);
    l.Tick = f.Scaled(4);
    l.Gap = f.Scaled(3);
    f.Horizontal = HorizontalRange();
    // Provisional for an automatic left axis: the room for the marks depends on the plot's height,
    // known only once the title and the bottom labels are measured.
    f.Vertical = VerticalRange();

    // Top to bottom: the title lines, the plot, the bottom axis labels; then the left axis labels beside the plot
    // and the bottom ones under it.
    const int top = Chart_LayOutTitle(Canvas, *title_, l, Rect.Top + l.Margin);
    Chart_UseFont(Canvas, *bottomAxis_->LabelsFont(), f.Scale);
    const int bottom = Rect.Bottom - l.Margin - Canvas.TextHeight("0") - l.Tick - l.Gap;
    f.Plot.Top = top;
    // When title and labels leave no height, the plot becomes empty rather than upside down.
    f.Plot.Bottom = std::max(bottom, top);
    // Must come before the left axis is laid out, since its label values and their rows follow
    // from this range.
    if (leftAxis_->Automatic()) f.Vertical = ShownVertical(f.Plot.Height(), f.Scale);
    Chart_LayOutLeftAxis(Canvas, *leftAxis_, Rect, l);
    Chart_LayOutBottomAxis(Canvas, *bottomAxis_, series_, Rect, l);

    // ---- paint, nothing outside the rectangle (a long title on a printed page stops at its edge)
    // (The canvas lets go of its objects on either side of a saved state, so that it selects them again after.)
    gdi::HDC dc = Canvas.Handle();
    Canvas.Refresh();
    const int outer = gdi::SaveDC(dc);
    gdi::IntersectClipRect(dc, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    Canvas.Pen()->SetMode(pmCopy);
    if (Panel) {
        Canvas.Brush()->SetStyle(bsSolid);
        Canvas.Brush()->SetColor(Color());
        Canvas.FillRect(Rect);
    }
    Chart_PaintFrame(Canvas, l, backColor_);
    Chart_PaintTexts(Canvas, l, *leftAxis_, *bottomAxis_, *title_, Rect);
    Chart_PaintSeries(Canvas, f, series_);
    gdi::RestoreDC(dc, outer);
    // The texts leave the brush clear, and RestoreDC resets the device context but not the
    // canvas's brush object, so it is made solid again for whoever draws next.
    Canvas.Brush()->SetStyle(bsSolid);

    if (RememberFrame) frame_ = f;
}

} // namespace chart
