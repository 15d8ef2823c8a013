// The line chart: a control with title lines, a back colour, a left and a bottom axis with labels, and line series
// of points (value pairs with a label and a colour each), shown a page of points at a time, zoomed about the centre
// and panned sideways (by code, or by dragging the picture with the right mouse button). It paints itself on its
// window and draws onto any other canvas too: a rectangle of a printer's page, or a white bitmap that is saved as a
// file. What a program draws over it (a cross-hair with exclusive or, from its OnMouseMove) goes on its Canvas.
//
// What a chart looks like (all sizes grow with the canvas's resolution, so a printed chart keeps its proportions):
//   - the panel in Color (on screen only: printed and saved charts leave the paper white around the plot);
//   - the title lines centred at the top, in the title's font;
//   - the plotting rectangle (ChartRect) filled with BackColor and framed in black; the left axis labels the values
//     at steps of 1, 2 or 5 times a power of ten, with dotted grid lines across; the bottom axis labels the points
//     with their own labels (numbers when no point has one), leaving out a label that would touch the one before;
//   - each series as a line through its points, with a small rectangle on each point when its pointer is visible,
//     clipped to the plotting rectangle.
// No legend and no value marks; the view is flat, so the 3-D offsets are always 0.
//
// Ranges: the bottom axis spans the points of the current page, the left axis all values of all series, until a
// zoom or a pan fixes them; a change of page lets the bottom axis follow the page again. An automatic left axis leaves
// room for the marks of the highest and the lowest point, so that they are drawn whole.
//
// Not here: the arithmetic of pages, zoom and pan (ChartMath.h), which this class only applies.
#pragma once

#include "platform/chart/ChartMath.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

using gdi::TColor;
using gdi::TPoint;
using gdi::TRect;

class TChart;

// The back colour that means "the chart's default": the button face, as the panel around it.
inline constexpr TColor clChartDefault = gdi::clDefault;

// ---- series --------------------------------------------------------------------------------------------------------

struct TChartPoint {
    double X = 0;
    double Y = 0;
    std::string Label;
    TColor Color = clChartDefault; // the series colour
};

// The rectangle drawn on every point of a line series: HorizSize and VertSize pixels on either side of the point.
class TSeriesPointer : public vcl::TPersistent {
    VCL_CLASS(TSeriesPointer, vcl::TPersistent)
public:
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    int HorizSize() const { return horizSize_; }
    void SetHorizSize(int Value);
    int VertSize() const { return vertSize_; }
    void SetVertSize(int Value);
    vcl::TNotifyEvent OnChange;

private:
    void Changed();
    bool visible_ = false;
    int horizSize_ = 4;
    int vertSize_ = 4;
};

struct TChartFrame;

// A series of points shown by a chart (its ParentChart). In a form description it is written inside its chart.
class TChartSeries : public vcl::TComponent {
    VCL_CLASS(TChartSeries, vcl::TComponent)
public:
    explicit TChartSeries(vcl::TComponent* AOwner);
    ~TChartSeries() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TChart* ParentChart() const { return chart_; }
    void SetParentChart(TChart* Value);

    TColor SeriesColor() const { return seriesColor_; }
    void SetSeriesColor(TColor Value);
    // Each point in its own colour; otherwise every point and line in the series colour.
    bool ColorEachPoint() const { return colorEachPoint_; }
    void SetColorEachPoint(bool Value);

    void Clear();
    // Appends a point and returns its index. Colour clChartDefault stands for the series colour.
    int AddXY(double X, double Y, std::string_view Label = {}, TColor Color = clChartDefault);
    int Count() const { return static_cast<int>(points_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    const TChartPoint& Points(int Index) const;
    // The colour a point is drawn in.
    TColor ValueColor(int Index) const;

    // The series is drawn by its chart into the frame the chart laid out.
    virtual void DrawValues(vcl::TCanvas& Canvas, const TChartFrame& Frame) const = 0;
    // How far the mark drawn on each point reaches beyond it, sideways and up and down, in unscaled pixels (0, 0
    // without marks). The chart keeps the marks of the highest and lowest points whole inside the plot.
    virtual TPoint MarkReach() const { return {0, 0}; }

    bool HasParent() const override { return true; }
    vcl::TComponent* GetParentComponent() const override;
    void SetParentComponent(vcl::TComponent* Value) override;
    // A series read from a description joins the chart whose block holds it.
    void ReadState(vcl::TReader& Reader) override;

protected:
    void Changed();

private:
    TChart* chart_ = nullptr;
    std::vector<TChartPoint> points_;
    TColor seriesColor_ = gdi::clRed;
    bool colorEachPoint_ = false;
};

// A line through the points in their order, with a pointer on each point.
class TLineSeries : public TChartSeries {
    VCL_CLASS(TLineSeries, TChartSeries)
public:
    explicit TLineSeries(vcl::TComponent* AOwner);
    ~TLineSeries() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TSeriesPointer* Pointer() const { return pointer_.get(); }
    void SetPointer(TSeriesPointer* Value) { pointer_->Assign(Value); }

    void DrawValues(vcl::TCanvas& Canvas, const TChartFrame& Frame) const override;
    TPoint MarkReach() const override;

private:
    std::unique_ptr<TSeriesPointer> pointer_;
};

// ---- title and axes ------------------------------------------------------------------------------------------------

class TChartTitle : public vcl::TPersistent {
    VCL_CLASS(TChartTitle, vcl::TPersistent)
public:
    TChartTitle();
    ~TChartTitle() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    // One title line per line of text; empty lines keep their room, a title without lines takes none.
    rtl::TStringList* Text() const { return text_.get(); }
    void SetText(rtl::TStrings* Value) { text_->Assign(*Value); }
    vcl::TFont* Font() const { return font_.get(); }
    void SetFont(vcl::TFont* Value) { font_->Assign(Value); }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    vcl::TNotifyEvent OnChange;

private:
    void Changed();
    std::unique_ptr<rtl::TStringList> text_;
    std::unique_ptr<vcl::TFont> font_;
    bool visible_ = true;
};

class TChartAxis : public vcl::TPersistent {
    VCL_CLASS(TChartAxis, vcl::TPersistent)
public:
    TChartAxis();
    ~TChartAxis() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    // An automatic axis spans what the chart shows (see the top of this file); a fixed one its Minimum to Maximum.
    bool Automatic() const { return automatic_; }
    void SetAutomatic(bool Value);
    double Minimum() const { return range_.Min; }
    double Maximum() const { return range_.Max; }
    // Fixes the axis at that range (the ends are put in order).
    void SetMinMax(double Min, double Max);
    vcl::TFont* LabelsFont() const { return labelsFont_.get(); }
    void SetLabelsFont(vcl::TFont* Value) { labelsFont_->Assign(Value); }
    vcl::TNotifyEvent OnChange;

private:
    void Changed();
    bool automatic_ = true;
    TAxisRange range_;
    std::unique_ptr<vcl::TFont> labelsFont_;
};

// What a chart laid out for one drawing: the plotting rectangle, the ranges it shows and the scale of the canvas
// (1 on the screen; printer pixels per screen pixel on a page).
struct TChartFrame {
    TRect Plot;
    TAxisRange Horizontal;
    TAxisRange Vertical;
    double Scale = 1;
    TPoint ToPixel(double X, double Y) const {
        return {ValueToPixel(X, Horizontal, Plot.Left, Plot.Right - 1),
                ValueToPixel(Y, Vertical, Plot.Bottom - 1, Plot.Top)};
    }
    int Scaled(int Pixels) const;
};

// ---- the chart -----------------------------------------------------------------------------------------------------

class TChart : public vcl::TCustomControl {
    VCL_CLASS(TChart, vcl::TCustomControl)
public:
    explicit TChart(vcl::TComponent* AOwner);
    ~TChart() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- look (Color, the panel around the plot, is the control's: the button face unless set)
    TChartTitle* Title() const { return title_.get(); }
    void SetTitle(TChartTitle* Value) { title_->Assign(Value); }
    // The plot's background; clChartDefault stands for the button face.
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor Value);
    TChartAxis* LeftAxis() const { return leftAxis_.get(); }
    void SetLeftAxis(TChartAxis* Value) { leftAxis_->Assign(Value); }
    TChartAxis* BottomAxis() const { return bottomAxis_.get(); }
    void SetBottomAxis(TChartAxis* Value) { bottomAxis_->Assign(Value); }

    // ---- series
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    TChartSeries* Series(int Index) const;

    // ---- pages
    // 0 shows every point on one page.
    int MaxPointsPerPage() const { return maxPointsPerPage_; }
    void SetMaxPointsPerPage(int Value);
    int NumPages() const;
    int Page() const { return page_; }
    // Shows a page (1 to NumPages; other numbers change nothing) and lets the bottom axis follow it.
    void SetPage(int Value);
    void NextPage() { SetPage(page_ + 1); }
    void PreviousPage() { SetPage(page_ - 1); }

    // ---- zoom and pan
    // Zooms both axes about the centre of what is shown (above 100 enlarges). With AnimatedZoom the chart repaints
    // the steps in between first.
    void ZoomPercent(double Percent);
    // Both axes automatic again.
    void UndoZoom();
    bool AnimatedZoom() const { return animatedZoom_; }
    void SetAnimatedZoom(bool Value) { animatedZoom_ = Value; }
    int AnimatedZoomSteps() const { return animatedZoomSteps_; }
    void SetAnimatedZoomSteps(int Value);
    // Whether the picture may be dragged sideways (with the right mouse button, pressed inside the plot).
    bool AllowPanning() const { return allowPanning_; }
    void SetAllowPanning(bool Value) { allowPanning_ = Value; }
    // Moves the horizontal axis as dragging the picture DeltaX pixels to the right does (nothing when panning is not
    // allowed or nothing was drawn yet).
    void PanHorizontal(int DeltaX);

    // The ranges the axes show now (an automatic left axis with the room for marks the last drawing gave it).
    TAxisRange HorizontalRange() const;
    TAxisRange VerticalRange() const;

    // ---- geometry of the last drawing
    // The plotting rectangle, in the coordinates of the canvas it was drawn on (the chart's own after painting).
    TRect ChartRect() const { return frame_.Plot; }
    int HorizOffset3D() const { return 0; }
    int VertOffset3D() const { return 0; }

    // ---- drawing
    // Draws the whole chart, panel included, into Rect of the canvas (what painting does), then calls OnAfterDraw.
    void Draw(vcl::TCanvas& Canvas, const TRect& Rect);
    // Called after each drawing of the chart as it shows itself: whatever was drawn over the old picture (a
    // cross-hair drawn with exclusive or) is gone now and must not be "removed" again.
    vcl::TNotifyEvent OnAfterDraw;
    // Draws the chart into a rectangle of another canvas (a printer's page), sized to the rectangle and to the
    // canvas's resolution, without the panel. Starts and ends no print job.
    void PrintPartialCanvas(vcl::TCanvas& Canvas, const TRect& Rect);
    // The chart drawn on a white bitmap of its size, saved as a bitmap file; a file that cannot be written raises
    // the file error and leaves no chart half written under that name.
    void SaveToBitmapFile(const std::string& FileName);

    // A series joins or leaves (TChartSeries::SetParentChart calls these).
    void AddSeries(TChartSeries* Series);
    void RemoveSeries(TChartSeries* Series);

    // The children written into a description: the control's, then the series it shows.
    void GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent* Root) override;

protected:
    // Painting draws the whole chart into the client area.
    void Paint() override;
    // Right-button dragging pans (see AllowPanning); the mouse events fire as for any control.
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    void DrawChart(vcl::TCanvas& Canvas, const TRect& Rect, bool Panel, bool RememberFrame);
    // Something shown changed: paint again when the loop comes to it.
    void Changed();
    void EndPanning();
    TAxisRange AutomaticHorizontal() const;
    TAxisRange AutomaticVertical() const;
    // The automatic left axis as a plot PlotHeight pixels high at Scale shows it: room for the marks at both ends.
    TAxisRange ShownVertical(int PlotHeight, double Scale) const;

    std::unique_ptr<TChartTitle> title_;
    std::unique_ptr<TChartAxis> leftAxis_;
    std::unique_ptr<TChartAxis> bottomAxis_;
    TColor backColor_ = clChartDefault;
    std::vector<TChartSeries*> series_;
    int maxPointsPerPage_ = 0;
    int page_ = 1;
    bool animatedZoom_ = false;
    int animatedZoomSteps_ = 8;
    bool allowPanning_ = true;
    // While the right button drags the picture: the last X the drag reached.
    bool panning_ = false;
    int panX_ = 0;
    TChartFrame frame_;
};

} // namespace chart
