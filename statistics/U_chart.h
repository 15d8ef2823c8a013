// The graph window's unit: the window TfrmChart (its description: U_chart.form) with the chart on the left and the
// "graphtotal" grid on the right; which column of which grid a double click graphs (the statistics window's ten
// value grids and the drawings editor's grid), the graph of a column (BuildGraphTotal in GraphTotal.h on the data
// module's tmpChartQuery), and the name the graph's bitmap is saved under. The chart itself (pages, zoom, drawing on
// a page or a bitmap) is platform/chart's.
#pragma once

#include "platform/vcl/Forms.h"
#include "statistics/GraphTotal.h"

#include <optional>
#include <string>

namespace chart {
class TChart;
class TLineSeries;
} // namespace chart
namespace vcl {
class TBitBtn;
class TCheckBox;
class TPanel;
class TSavePictureDialog;
class TSplitter;
} // namespace vcl
class TDBGridEh;

// What a double click graphs: the table the grid shows, the graph window's caption and the chart title's prefix.
struct TGraphRequest {
    std::string Table;
    std::string Caption;
    std::string TitlePrefix;
    bool operator==(const TGraphRequest&) const = default;
};

// The graph of column Column of the statistics page's grid; nothing for the trend page (it has no graph) and for
// the columns a grid refuses: the date and the drawn numbers (0 and 1), and column 2 where it lists numbers (the
// units digits, past-draw numbers and primes). Every column of the hot-cold grid graphs.
std::optional<TGraphRequest> StatisticsGraphRequest(int page, int column);
// The graph of column Column of the drawings editor's grid on DrawTable ("Draws Graph"); nothing for the date.
std::optional<TGraphRequest> DrawsGraphRequest(const std::string& drawTable, int column);

// Graphs the column through the data module's tmpChartQuery into "graphtotal" of the "lottery data" folder; the
// chart title is the prefix, "(", ColumnTitle and ")".
TGraphTotal BuildColumnGraph(const TGraphRequest& request, int column, const std::string& columnTitle);

// The name the graph's bitmap is saved under: the chosen name, with ".bmp" appended unless its last four characters
// are ".bmp" exactly (a name ending in ".BMP" gets ".bmp" after it).
std::string GraphBitmapFileName(const std::string& chosen);
// Save of the graph after its dialog: GraphBitmapFileName of the chosen name, asking "File exists replace it? "
// (title "Replace?", warning, Yes and No) when that file exists. Empty when nothing is to be saved.
std::string GraphBitmapTarget(const std::string& chosen);

// ---- the window -----------------------------------------------------------------------------------------------------

// The graph window: made at start-up, hidden until the first graph, above the other windows without blocking them.
class TfrmChart : public vcl::TForm {
    VCL_CLASS(TfrmChart, vcl::TForm)
public:
    explicit TfrmChart(vcl::TComponent* AOwner);
    ~TfrmChart() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr,
                *Panel6 = nullptr;
    vcl::TSplitter* Splitter1 = nullptr;
    TDBGridEh* DBGridEh = nullptr;
    chart::TChart* Chart = nullptr;
    chart::TLineSeries* Series31 = nullptr;
    vcl::TSavePictureDialog* SavePictureDialog = nullptr;
    vcl::TBitBtn *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr,
                 *BitBtn6 = nullptr, *BitBtn7 = nullptr, *ButtonPrevious = nullptr, *ButtonNext = nullptr;
    vcl::TCheckBox* scCheckBox = nullptr;

    // No cross-hair drawn, the cross colour yellow, a solid pen, the cross cursor over the chart.
    void FormCreate(vcl::TObject* Sender);
    // "Show Cross": the chart's mouse moves draw the cross-hair while ticked.
    void scCheckBoxClick(vcl::TObject* Sender);
    // Removes the cross-hair drawn last (drawing it again with exclusive or), then draws one at the mouse when the
    // mouse is over the plot.
    void ChartMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void BitBtn1Click(vcl::TObject* Sender); // "Zoom in ": 115 percent
    void BitBtn2Click(vcl::TObject* Sender); // "Zoom out": 85 percent
    void ButtonPreviousClick(vcl::TObject* Sender);
    void ButtonNextClick(vcl::TObject* Sender);
    // "Save graph to file": the picture dialog, ".bmp" appended unless typed, the replace question, the bitmap.
    void BitBtn4Click(vcl::TObject* Sender);
    // "Print graph": the chart in the page's rectangle from a fifth of the width, a third of the height, to a fifth
    // from the right and the bottom; a failure after the document began drops the job and is passed on.
    void BitBtn3Click(vcl::TObject* Sender);
    void BitBtn7Click(vcl::TObject* Sender); // "Hide": the grid panel hides, "Show" takes the button's place
    void BitBtn6Click(vcl::TObject* Sender); // "Show"
    void BitBtn5Click(vcl::TObject* Sender); // "Close": hides the window

    // Graphs the column (BuildColumnGraph): the points, the title, the caption, the grid's look; then shows the
    // window. A database error leaves the window as it was.
    void ShowGraph(const TGraphRequest& Request, int Column, const std::string& ColumnTitle);
    // Shows a graph built already (the statistics grids build theirs): points, title, caption, grid look.
    void ShowGraphTotal(const TGraphTotal& Graph);

    // Where the cross-hair was drawn last; X is -1 while none shows.
    int LastCrossX() const { return lastCrossX_; }
    int LastCrossY() const { return lastCrossY_; }

private:
    void DrawCrossHair(int X, int Y);
    int lastCrossX_ = -1;
    int lastCrossY_ = 0;
    gdi::TColor crossColor_ = 0;
    vcl::TPenStyle crossPenStyle_ = vcl::psSolid;
};

extern TfrmChart* frmChart;

// Puts the graph window into the program: made at start-up among the forms, sized by "Show Graph...", closed by the
// main window with its children and on a range change, and showing the column graphs of the drawings editor and of
// the statistics grids (ShowGraphWindow).
void InstallGraphWindow();
