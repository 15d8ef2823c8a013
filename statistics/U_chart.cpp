// The graph window's logic (see U_chart.h).
#include "statistics/U_chart.h"

#include "grid/DBGridEh.h"
#include "platform/chart/Chart.h"
#include "platform/db/DB.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "shell/Generalunit.h"
#include "shell/Morvenna.h"
#include "shell/U_FrmMain.h"
#include "shell/U_nuEdit.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/UserMessage.h"
#include "shell/U_DaModal.h"
#include "shell/CurrentGame.h"
#include "statistics/U_Child.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// One row of Chart_Graphs, which is indexed by page number, so its rows must stand in the order of
// TStatisticsPage. The pointers refer to string literals and need no owner.
struct Chart_StatisticsGraph {
    // Counted from 0 and inclusive: with 2, columns 0 and 1 are refused and column 2 is graphed. A
    // 0 lets every column through, as on the hot-cold page, and a negative value refuses the whole
    // page.
    int FirstGraphedColumn; // the columns before it are refused
    const char* Table;
    const char* Caption;
    const char* TitlePrefix;
};

// Page by page; the trend page (0) has no graph. The table names are matched without regard to case.
constexpr std::array<Chart_StatisticsGraph, StatisticsPageCount> Chart_Graphs = {{
    {-1, "", "", ""},
    {2, "Baseanalyze", "Base Analyze Graph", "Base Analyze Graph"},
    {2, "ACanalyze", "AC Value Graph", "AC Value Graph"},
    {2, "Andnumberanalyze", "Number Sum Graph", "Number Sum Graph"},
    {3, "Unitsorder", "The Units Graph", "The Units Graph"},
    {2, "zone", "The Zone Graph", "The Zone Graph"},
    {3, "pastdraw", "Past Draws Graph", "Past Draws Graph"},
    {0, "hotcold", "Hot-Cold Graph", "Hot-Cold Graph"},
    {3, "prime", "Prime Graph", "Prime Graph"},
    {2, "Divisor", "Divisor Graph", "Divisor Graph"},
    {2, "Multiple", "Multiple Graph", "Multiples Graph"},
}};

// What a cell takes beside its text, and the face a text too wide for its column is drawn in.
constexpr int Chart_CellMargin = 4;
constexpr const char* Chart_NarrowFontName = "Arial Narrow";

// The widest of these texts in this font.
int Chart_WidestText(vcl::TFont* font, const std::vector<std::string>& texts) {
    // A one-pixel bitmap lends a canvas to measure on; nothing is drawn. An empty list gives width
    // 0.
    vcl::TBitmap measure(1, 1, vcl::pf24bit);
    measure.Canvas()->Font()->Assign(font);
    int widest = 0;
    for (const std::string& text : texts) widest = std::max(widest, measure.Canvas()->TextWidth(text));
    return widest;
}

// The margin counts and the limit is inclusive: a text 60 pixels wide fits a width of 64 but not
// 63.
bool Chart_Fits(vcl::TFont* font, const std::vector<std::string>& texts, int width) {
    return Chart_WidestText(font, texts) + Chart_CellMargin <= width;
}

// A text too wide for its width takes the narrow face at the same size: the grid's 8-point font, whose letters
// stand 8 pixels tall, is as small as it reads. What is still too wide is cut off at the cell's edge.
void Chart_FitFont(vcl::TFont* font, const std::string& text, int width) {
    // The face is changed in the font passed in, so the caller decides whether a cell or a title
    // is affected.
    if (!Chart_Fits(font, {text}, width)) font->SetName(Chart_NarrowFontName);
}

} // namespace

// The page is checked before it becomes an index, since a negative number cast to size_t would
// reach far beyond the array. The column has only its lower limit checked here.
std::optional<TGraphRequest> StatisticsGraphRequest(int page, int column) {
    if (page < 0 || page >= StatisticsPageCount) return std::nullopt;
    const Chart_StatisticsGraph& g = Chart_Graphs[static_cast<size_t>(page)];
    if (g.FirstGraphedColumn < 0 || column < g.FirstGraphedColumn) return std::nullopt;
    return TGraphRequest{g.Table, g.Caption, g.TitlePrefix};
}

// The main window's draw grid has one rule for every game: column 0 is refused, the others are
// graphed.
std::optional<TGraphRequest> DrawsGraphRequest(const std::string& drawTable, int column) {
    if (column < 1) return std::nullopt;
    return TGraphRequest{drawTable, "Draws Graph", "Draws Graph"};
}

// Builds through the data module's tmpChartQuery, so the module must exist; without it an
// exception is raised before anything is touched. AppDir is joined as it stands and must bring its
// own trailing separator.
TGraphTotal BuildColumnGraph(const TGraphRequest& request, int column, const std::string& columnTitle) {
    if (!DaModule) throw rtl::Exception("The graph needs the data module");
    return BuildGraphTotal(*DaModule->tmpChartQuery, AppDir + "lottery data/", request.Table, column, request.Caption,
                           request.TitlePrefix, columnTitle);
}

// "graph" becomes "graph.bmp", while "graph.bmp" stays. The length test comes first because size()
// - 4 would wrap around for a shorter name.
std::string GraphBitmapFileName(const std::string& chosen) {
    const bool ends = chosen.size() >= 4 && chosen.compare(chosen.size() - 4, 4, ".bmp") == 0;
    return ends ? chosen : chosen + ".bmp";
}

// The completed name is the one looked for, so choosing "graph" asks about an existing
// "graph.bmp". No question comes up when the file is absent. Any answer but Yes gives an empty
// string, which the caller must take as "do not save".
std::string GraphBitmapTarget(const std::string& chosen) {
    const std::string name = GraphBitmapFileName(chosen);
    if (rtl::FileExists(name) &&
        rtl::ShowUserMessage("Replace?", "File exists replace it? ", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return {};
    return name;
}

// ---- the window -----------------------------------------------------------------------------------------------------

#include "U_chart.form.h"

TfrmChart* frmChart = nullptr;

// The chart classes are registered before the description is read, because reading it creates the
// chart and its series by class name.
TfrmChart::TfrmChart(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::RegisterClasses<chart::TChart, chart::TLineSeries>();
    vcl::ReadComponentDescription(this, U_chart_form, "U_chart.form");
}

// The comparison keeps the destruction of one instance from clearing the pointer to another.
TfrmChart::~TfrmChart() {
    if (frmChart == this) frmChart = nullptr;
}

void TfrmChart::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmChart, Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Splitter1, DBGridEh, Chart, Series31,
               SavePictureDialog, BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, ButtonPrevious,
               ButtonNext, scCheckBox);
    VCL_METHODS(p, TfrmChart, FormCreate, scCheckBoxClick, ChartMouseMove, BitBtn1Click, BitBtn2Click,
                ButtonPreviousClick, ButtonNextClick, BitBtn4Click, BitBtn3Click, BitBtn7Click, BitBtn6Click,
                BitBtn5Click);
}

void TfrmChart::FormCreate(vcl::TObject*) {
    // -1 means that no cross-hair stands on the chart. lastCrossY_ needs no start value, as it is
    // read only when lastCrossX_ is not -1.
    lastCrossX_ = -1;
    crossColor_ = gdi::RGB(255, 255, 0);
    crossPenStyle_ = vcl::psSolid;
    Chart->SetCursor(vcl::crCross);
    // A repaint of the chart wipes the cross-hair: drawing it "away" again would leave a line behind.
    Chart->OnAfterDraw = [this](vcl::TObject*) { lastCrossX_ = -1; };
    // A row's name or value too wide for the first column ("Max Frequency") is drawn narrower, never smaller; the
    // other cells as they are.
    DBGridEh->OnGetCellParams = [](vcl::TObject*, TColumnEh* Column, vcl::TFont* AFont, gdi::TColor&,
                                   vcl::TGridDrawState) {
        // A column without a field has no text to measure and is left alone. The fit is judged
        // with the column's current width at each call.
        if (Column && Column->Index() == 0 && Column->Field())
            Chart_FitFont(AFont, Column->Field()->AsString(), Column->Width());
    };
}

void TfrmChart::scCheckBoxClick(vcl::TObject*) {
    if (scCheckBox->Checked())
        Chart->OnMouseMove = vcl::TMouseMoveEvent(this, &TfrmChart::ChartMouseMove);
    else
        Chart->OnMouseMove = nullptr;
}

// Draws in XOR mode, so a second call with the same point, colour and style removes the lines. The
// pen is background XOR cross colour, which makes the cross colour appear on plain background:
// 0xF0F0F0 XOR yellow 0x00FFFF is 0xF00F0F, and that over 0xF0F0F0 gives 0x00FFFF again. System
// colours must first be turned into real RGB values, or the XOR would work on their codes.
void TfrmChart::DrawCrossHair(int X, int Y) {
    const gdi::TColor back = Chart->BackColor() == chart::clChartDefault ? gdi::clBtnFace : Chart->BackColor();
    vcl::TCanvas& canvas = *Chart->Canvas();
    canvas.Pen()->SetColor(static_cast<gdi::TColor>(gdi::ColorToRGB(back) ^ gdi::ColorToRGB(crossColor_)));
    canvas.Pen()->SetStyle(crossPenStyle_);
    canvas.Pen()->SetMode(vcl::pmXor);
    canvas.Pen()->SetWidth(1);
    const gdi::TRect r = Chart->ChartRect();
    canvas.MoveTo(X, r.Top - Chart->VertOffset3D());
    canvas.LineTo(X, r.Bottom - Chart->VertOffset3D());
    canvas.MoveTo(r.Left + Chart->HorizOffset3D(), Y);
    canvas.LineTo(r.Right + Chart->HorizOffset3D(), Y);
}

// Erases the old cross-hair before drawing the new one, also when the pointer has left the plot
// area, so at most one stands at a time.
void TfrmChart::ChartMouseMove(vcl::TObject*, vcl::TShiftState, int X, int Y) {
    if (lastCrossX_ != -1) {
        DrawCrossHair(lastCrossX_, lastCrossY_);
        lastCrossX_ = -1;
    }
    // Undoes the 3D shift that DrawCrossHair adds to its lines: with a horizontal offset of 10 and
    // a plot area starting at 50, the pointer counts as inside from X = 60.
    if (gdi::PtInRect(Chart->ChartRect(), {X - Chart->HorizOffset3D(), Y + Chart->VertOffset3D()})) {
        DrawCrossHair(X, Y);
        lastCrossX_ = X;
        lastCrossY_ = Y;
    }
}

void TfrmChart::BitBtn1Click(vcl::TObject*) {
    Chart->ZoomPercent(115);
}

void TfrmChart::BitBtn2Click(vcl::TObject*) {
    Chart->ZoomPercent(85);
}

void TfrmChart::ButtonPreviousClick(vcl::TObject*) {
    Chart->PreviousPage();
}

void TfrmChart::ButtonNextClick(vcl::TObject*) {
    Chart->NextPage();
}

// Cancelling the dialog and refusing to replace a file both end here with nothing written.
void TfrmChart::BitBtn4Click(vcl::TObject*) {
    if (!SavePictureDialog->Execute()) return;
    const std::string target = GraphBitmapTarget(SavePictureDialog->FileName);
    if (!target.empty()) Chart->SaveToBitmapFile(target);
}

void TfrmChart::BitBtn3Click(vcl::TObject*) {
    // The destructor puts the cursor back on every way out, including an exception from BeginDoc,
    // which stands outside the try block.
    struct CursorBack {
        ~CursorBack() {
            if (vcl::Screen) vcl::Screen->SetCursor(vcl::crDefault);
        }
    } cursorBack;
    if (vcl::Screen) vcl::Screen->SetCursor(vcl::crHourGlass);
    vcl::TPrinter& printer = *vcl::Printer();
    // Kept before the try block: if the document cannot be begun, there is none to abort.
    printer.BeginDoc();
    try {
        StartPrintCanvas(*printer.Canvas(), "Arial", 10);
        const int w = printer.PageWidth(), h = printer.PageHeight();
        // The margins are fractions of the page: 1000 by 1500 units give left 200, top 500, right
        // 800, bottom 1200.
        Chart->PrintPartialCanvas(*printer.Canvas(), {w / 5, h / 3, w - w / 5, h - h / 5});
        printer.EndDoc();
    } catch (...) {
        // A failure while drawing or ending the document drops the print job, then goes on to the
        // caller.
        printer.Abort();
        printer.EndDoc();
        throw;
    }
}

// Trades places with BitBtn6, so one of the two buttons shows at a time. Panel4 is toggled rather
// than set, so buttons and panel agree only if their starting states match.
void TfrmChart::BitBtn7Click(vcl::TObject*) {
    BitBtn7->SetVisible(false);
    BitBtn6->SetVisible(true);
    Panel4->SetVisible(!Panel4->Visible());
}

void TfrmChart::BitBtn6Click(vcl::TObject*) {
    BitBtn6->SetVisible(false);
    BitBtn7->SetVisible(true);
    Panel4->SetVisible(!Panel4->Visible());
}

void TfrmChart::BitBtn5Click(vcl::TObject*) {
    Close();
}

namespace {

// Lays a look over the grid's columns by index; entries for columns the grid lacks are skipped. An
// empty title, a size or width of 0 and StatKeepColor mean "leave as it is"; they do not restore a
// default.
void Chart_ApplyGridLook(TDBGridEh& grid, const TStatGridLook& look) {
    TDBGridColumnsEh& columns = *grid.Columns();
    for (const TStatColumnLook& c : look.Columns) {
        if (c.Column < 0 || c.Column >= columns.Count()) continue;
        TColumnEh& column = *columns.GetColumn(c.Column);
        if (!c.Title.empty()) column.Title()->SetCaption(c.Title);
        if (c.TitleFontSize > 0) column.Title()->Font()->SetSize(c.TitleFontSize);
        if (c.TitleFontColor != StatKeepColor) column.Title()->Font()->SetColor(c.TitleFontColor);
        if (c.FontColor != StatKeepColor) column.Font()->SetColor(c.FontColor);
        if (c.Width > 0) column.SetWidth(c.Width);
    }
}

// Every title of the frequency grid stands whole and the value columns take the width of their widest text
// ("Percent", "14.29%"); the first column keeps the width it was given, its cells fitting it one by one as they are
// drawn (Chart_FitFont).
void Chart_FitGridTexts(TDBGridEh& grid) {
    // Without an open table or any column there is nothing to measure, and the grid stays as it
    // is.
    db::TDataSet* rows = grid.DataSource() ? grid.DataSource()->DataSet() : nullptr;
    TDBGridColumnsEh& columns = *grid.Columns();
    if (!rows || !rows->Active() || columns.Count() == 0) return;
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(columns.Count()));
    // The walk below moves the table's current record, so the position is kept and the controls
    // are disabled to stop the grid from following every step.
    const int at = rows->RecNo();
    rows->DisableControls();
    for (rows->First(); !rows->Eof(); rows->Next())
        for (int c = 0; c < columns.Count(); ++c)
            if (db::TField* field = columns.GetColumn(c)->Field())
                cells[static_cast<size_t>(c)].push_back(field->AsString());
    // An empty table has no record number above 0 to go back to.
    if (at > 0) rows->SetRecNo(at);
    rows->EnableControls();
    grid.BeginLayout();
    TColumnEh& first = *columns.GetColumn(0);
    if (!Chart_Fits(first.Title()->Font(), {first.Title()->Caption()}, first.Width()))
        first.Title()->Font()->SetName(Chart_NarrowFontName);
    // Starts at 1 to spare the first column. A title 40 pixels wide over a widest cell of 52 gives
    // 52 + 4 = 56; with no rows the title alone decides. These widths replace those set by the
    // look.
    for (int c = 1; c < columns.Count(); ++c) {
        TColumnEh& column = *columns.GetColumn(c);
        const int title = Chart_WidestText(column.Title()->Font(), {column.Title()->Caption()});
        column.SetWidth(std::max(title, Chart_WidestText(column.Font(), cells[static_cast<size_t>(c)])) +
                        Chart_CellMargin);
    }
    grid.EndLayout();
}

} // namespace

// The table is built before the window is touched, so a failed build leaves the graph shown before
// in place.
void TfrmChart::ShowGraph(const TGraphRequest& Request, int Column, const std::string& ColumnTitle) {
    ShowGraphTotal(BuildColumnGraph(Request, Column, ColumnTitle));
}

// Shows a graph whose table is already built: the points and titles come from the argument, while
// the grid reads its rows through its own data source.
void TfrmChart::ShowGraphTotal(const TGraphTotal& graph) {
    // AddXY appends, so without this the previous graph's points would stay.
    Series31->Clear();
    for (const TGraphPoint& point : graph.Points)
        Series31->AddXY(point.X, static_cast<double>(point.Y), point.Label, GraphPointColor);
    Chart->Title()->Text()->Clear();
    Chart->Title()->Text()->Add(graph.ChartTitle);
    // The previous graph may have been left on a later page.
    Chart->SetPage(1);
    SetCaption(graph.Caption);
    // The look goes first: it can change titles and font sizes, which the fitting then measures.
    Chart_ApplyGridLook(*DBGridEh, graph.Look);
    Chart_FitGridTexts(*DBGridEh);
    Show();
}

// Fills the hooks through which other units reach this window without knowing its class. Each one
// tests frmChart when it is called, so a call before the window is made, or after it is destroyed,
// does nothing.
void InstallGraphWindow() {
    MakeGraphWindow = [] {
        vcl::Application->CreateForm(frmChart);
        // The closing hook belongs to the main window object, so it can be set only once that
        // exists.
        if (frmMain)
            frmMain->CloseGraphWindow = [] {
                if (frmChart && frmChart->Visible()) frmChart->Close();
            };
    };
    SizeGraphWindow = [](int height) {
        if (frmChart) frmChart->SetHeight(height);
    };
    ShowGraphWindow = [](const TGraphTotal& graph) {
        if (frmChart) frmChart->ShowGraphTotal(graph);
    };
    ShowDrawsGraph = [](TDBGridEh*, int column, const std::string& title) {
        if (!frmChart) return;
        // DrawTable is read at the time of the call, so the graph follows the table current then.
        // A refused column builds nothing.
        if (std::optional<TGraphRequest> request = DrawsGraphRequest(DrawTable, column))
            frmChart->ShowGraph(*request, column, title);
    };
}
