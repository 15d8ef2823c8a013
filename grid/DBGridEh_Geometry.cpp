// The grid's geometry (see DBGridEh.h): the drawing information of both axes with the frozen columns' and the footer
// rows' extents, what kind of cell a raw cell is, the record area and its row counts, sizing a frozen column from the
// title row, the sizing line, and the widths that fit the columns' texts.
// Not here: the layout that sets the widths and heights (DBGridEh.cpp), scrolling (DBGridEh_Scroll.cpp), painting.
#include "grid/DBGridEh.h"

#include "grid/GridConsts.h"
#include "platform/gdi/Draw.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// The extent of a text in a font, measured as the tool tips measure it: in a rectangle Width wide (less the right
// indent and 2 pixels, at least 1), wrapped at words when WordWrap. On a memory context: the grid needs no window.
gdi::TPoint Geometry_TextExtent(TFont* Font, std::string_view Text, int Width, int RightIndent, bool WordWrap) {
    gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::TRect r{0, 0, std::max(1, Width - RightIndent - 2), 0};
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.SetFont(Font);
        gdi::DrawText(canvas.Handle(), Text, &r,
                      gdi::DT_CALCRECT | gdi::DT_NOPREFIX | (WordWrap ? gdi::DT_WORDBREAK : 0u));
        canvas.SetHandle(nullptr);
    }
    gdi::DeleteDC(dc);
    return {r.Right - r.Left, r.Bottom - r.Top};
}

} // namespace

int TGridAxisDrawInfoEh::GetExtent(int Index) const {
    if (!Grid) return 0;
    return Horizontal ? Grid->ColWidths(Index) : Grid->RowHeights(Index);
}

// ---- drawing information -----------------------------------------------------------------------------------------

namespace {

// The fixed part of an axis: the first Fixed - Frozen fixed cells, then the Frozen ones, whose extent is kept apart.
void Geometry_FixedAxis(TGridAxisDrawInfoEh& axis, int lineWidth, int fixed, int frozen, int first, int count) {
    axis.EffectiveLineWidth = lineWidth;
    frozen = std::clamp(frozen, 0, fixed);
    int64_t boundary = 0;
    for (int i = 0; i < fixed - frozen; ++i) boundary += axis.GetExtent(i) + lineWidth;
    const int64_t beforeFrozen = boundary;
    for (int i = fixed - frozen; i < fixed; ++i) boundary += axis.GetExtent(i) + lineWidth;
    axis.FixedBoundary = static_cast<int>(boundary);
    axis.FrozenExtent = static_cast<int>(boundary - beforeFrozen);
    axis.FixedCellCount = fixed;
    axis.FirstGridCell = first;
    axis.GridCellCount = count;
}

// The scrolled part of an axis for the extent Extent, the last Footers cells being footer cells. Only the cells in
// view are walked.
void Geometry_ScrolledAxis(TGridAxisDrawInfoEh& axis, int extent, int footers) {
    axis.GridExtent = extent;
    axis.GridBoundary = axis.FixedBoundary;
    axis.FullVisBoundary = axis.FixedBoundary;
    axis.LastFullVisibleCell = axis.FirstGridCell;
    axis.FooterExtent = 0;
    int footerStart = -1;
    const int firstFooter = axis.GridCellCount - footers;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        if (footers > 0 && i >= firstFooter && footerStart < 0) footerStart = axis.GridBoundary;
        axis.GridBoundary += axis.GetExtent(i) + axis.EffectiveLineWidth;
        if (axis.GridBoundary > extent + axis.EffectiveLineWidth) {
            axis.GridBoundary = extent;
            break;
        }
        axis.LastFullVisibleCell = i;
        axis.FullVisBoundary = axis.GridBoundary;
    }
    if (footers > 0) {
        for (int i = std::max(firstFooter, axis.FirstGridCell); i <= axis.LastFullVisibleCell; ++i)
            axis.FooterExtent += axis.GetExtent(i) + axis.EffectiveLineWidth;
        if (footerStart > 0) axis.FooterExtent = axis.GridBoundary - footerStart;
    }
}

} // namespace

void TCustomDBGridEh::CalcFixedInfoEh(TGridDrawInfoEh& DrawInfo) {
    const TGridOptions options = TCustomGrid::Options();
    DrawInfo.Horz.Grid = this;
    DrawInfo.Horz.Horizontal = true;
    DrawInfo.Vert.Grid = this;
    DrawInfo.Vert.Horizontal = false;
    const int horzLine = options.Contains(goFixedVertLine) || options.Contains(goVertLine) ? GridLineWidth() : 0;
    const int vertLine = options.Contains(goFixedHorzLine) || options.Contains(goHorzLine) ? GridLineWidth() : 0;
    // The frozen data columns are the fixed columns after the indicator (hidden ones among them are 0 wide).
    Geometry_FixedAxis(DrawInfo.Horz, horzLine, FixedCols(), FixedCols() - indicatorOffset_, LeftCol(), ColCount());
    Geometry_FixedAxis(DrawInfo.Vert, vertLine, FixedRows(), 0, TopRow(), RowCount());
}

void TCustomDBGridEh::CalcDrawInfoXYEh(TGridDrawInfoEh& DrawInfo, int UseWidth, int UseHeight) {
    CalcFixedInfoEh(DrawInfo);
    Geometry_ScrolledAxis(DrawInfo.Horz, UseWidth, 0);
    Geometry_ScrolledAxis(DrawInfo.Vert, UseHeight, footerRowCount_);
}

void TCustomDBGridEh::CalcDrawInfoEh(TGridDrawInfoEh& DrawInfo) {
    CalcDrawInfoXYEh(DrawInfo, ClientWidth(), ClientHeight());
}

// ---- cells and the record area -------------------------------------------------------------------------------------

TGridRect TCustomDBGridEh::DataBox() {
    // The last record row: before the filler row when there are footers, else the grid's last row.
    const int bottom = footerRowCount_ > 0 ? RowCount() - footerRowCount_ - 2 : RowCount() - 1;
    return MakeGridRect(indicatorOffset_, titleOffset_, ColCount() - 1, bottom);
}

gdi::TRect TCustomDBGridEh::DataRect() {
    const TGridRect box = DataBox();
    return BoxRect(box.Left, box.Top, box.Right, box.Bottom);
}

int TCustomDBGridEh::DataRowCount() const {
    int rows = RowCount() - titleOffset_;
    if (footerRowCount_ > 0) rows -= footerRowCount_ + 1;
    return rows;
}

int TCustomDBGridEh::VisibleDataRowCount() {
    int rows = VisibleRowCount();
    if (footerRowCount_ > 0) rows = std::max(1, rows - footerRowCount_ - 1);
    return std::max(1, rows);
}

TCellTypeEh TCustomDBGridEh::GetCellType(int ACol, int ARow, int& DataCol, int& DataRow) {
    TCellTypeEh type;
    DataCol = ACol;
    if (ACol >= indicatorOffset_) {
        DataCol = ACol - indicatorOffset_;
        type.HorzType = hctDataEh;
    } else {
        type.HorzType = hctIndicatorEh;
    }
    DataRow = ARow;
    const int titleRows = options_.Contains(dgTitles) ? 1 : 0;
    const TGridRect box = DataBox();
    if (ARow < 0 || ARow >= RowCount()) throw rtl::Exception(gridmsg::SGetCellTypeError);
    if (ARow < titleRows) {
        type.VertType = vctTitleEh;
    } else if (ARow < titleOffset_) {
        type.VertType = vctSubTitleEh;
        DataRow = ARow - titleRows;
    } else if (ARow <= box.Bottom) {
        type.VertType = vctDataEh;
        DataRow = ARow - titleOffset_;
    } else if (ARow == box.Bottom + 1) {
        type.VertType = vctAboveFooterEh;
        DataRow = 0;
    } else {
        type.VertType = vctFooterEh;
        DataRow = ARow - (box.Bottom + 1);
    }
    return type;
}

void TCustomDBGridEh::SetCol(int Value) {
    if (Value == Col()) return;
    if (Value >= indicatorOffset_ && Value < FixedCols())
        MoveColRow(Value, Row(), true, false); // a frozen column: no scrolling brings it into view
    else
        TCustomGrid::SetCol(Value);
}

void TCustomDBGridEh::GetCellParams(TColumnEh* Column, TFont* AFont, gdi::TColor& Background, TGridDrawState State) {
    if (OnGetCellParams) OnGetCellParams(this, Column, AFont, Background, State);
}

// ---- sizing --------------------------------------------------------------------------------------------------------

void TCustomDBGridEh::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                      TGridDrawInfo& FixedInfo) {
    TCustomGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    if (State == gsColSizing) {
        if (Index >= ColCount()) Index = ColCount() - 1;
        // One column wider than the room after the fixed ones: every line beyond it sizes that column.
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (info.Horz.FirstGridCell == info.Horz.LastFullVisibleCell && Index > info.Horz.FirstGridCell &&
            ColWidths(info.Horz.FirstGridCell) > ClientWidth() - info.Horz.FixedBoundary)
            Index = info.Horz.FirstGridCell;
    } else if (State == gsRowSizing) {
        int indicatorEnd = 0;
        for (int i = 0; i < indicatorOffset_; ++i) indicatorEnd += ColWidths(i) + FixedInfo.Horz.EffectiveLineWidth;
        if (X >= indicatorEnd) State = gsNormal; // rows are sized over the indicator only
    }
}

void TCustomDBGridEh::CalcFrozenSizingState(int X, int Y, int& SizingOfs, int& SizingPos, int& SizingIndex,
                                            TDBGridEhState& State) {
    State = dgsNormal;
    SizingIndex = -1;
    if (!TCustomGrid::Options().Contains(goColSizing)) return;
    // A right-to-left grid shows its columns from the right edge: X is measured from there.
    X = LayoutX(X);
    TGridDrawInfoEh info;
    CalcDrawInfoEh(info);
    // Only the title and filter rows size columns.
    int titleBottom = 0;
    for (int i = 0; i < titleOffset_ && i < RowCount(); ++i)
        titleBottom += RowHeights(i) + info.Vert.EffectiveLineWidth;
    if (Y < 0 || Y >= titleBottom) return;
    const int line = GridLineWidth();
    const int d = line <= 6 ? (7 - line) / 2 : 0;
    auto inZone = [&](int edge) {
        return line <= 6 ? X >= edge - d && X <= edge - d + 7 : X >= edge && X <= edge + line;
    };
    const int gridWidth = info.Horz.GridBoundary;
    int edge = 0;
    for (int i = 0; i < indicatorOffset_; ++i) edge += ColWidths(i) + info.Horz.EffectiveLineWidth;
    int index = indicatorOffset_;
    for (; index < FixedCols(); ++index) {
        edge += ColWidths(index);
        if (edge > gridWidth) {
            SizingIndex = index;
            break;
        }
        if (inZone(edge)) {
            State = dgsColSizing;
            SizingPos = edge;
            SizingOfs = edge - X;
            SizingIndex = index;
            return;
        }
        edge += info.Horz.EffectiveLineWidth;
    }
    // Frozen columns wider than the grid are sized at the client's right edge.
    if (info.Horz.FixedBoundary > gridWidth && gridWidth == ClientWidth() && X >= ClientWidth() - d &&
        X <= ClientWidth()) {
        State = dgsColSizing;
        SizingPos = ClientWidth();
        SizingOfs = ClientWidth() - X;
    }
}

bool TCustomDBGridEh::FrozenSizing(int X, int Y) {
    if (dbState_ != dgsNormal) return true;
    int ofs = 0, pos = 0, index = 0;
    TDBGridEhState state = dgsNormal;
    CalcFrozenSizingState(X, Y, ofs, pos, index, state);
    return state != dgsNormal;
}

void TCustomDBGridEh::DrawSizingLine(int GridWidth, int GridHeight) {
    TCanvas* canvas = Canvas();
    TPen saved;
    saved.Assign(canvas->Pen());
    canvas->Pen()->SetStyle(psDot);
    canvas->Pen()->SetMode(pmXor);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(gdi::clWhite);
    if (GridState() == gsRowSizing) {
        canvas->MoveTo(0, sizingPos_);
        canvas->LineTo(GridWidth, sizingPos_);
    } else {
        // The position counts from the left edge of the columns: from the right one in a right-to-left grid.
        const int x = LayoutX(sizingPos_);
        canvas->MoveTo(x, 0);
        canvas->LineTo(x, GridHeight);
    }
    canvas->Pen()->Assign(&saved);
}

// ---- widths that fit the texts -------------------------------------------------------------------------------------

int TCustomDBGridEh::Geometry_TitleWidth(TColumnEh* Column) {
    TColumnTitleEh* title = Column->Title();
    const int markWidth = title->GetSortMarkingWidth();
    const int allowance = markWidth >= 3 ? markWidth + 2 : 4;
    if (titleImages_ && title->ImageIndex() != -1) return allowance + titleImages_->Width();
    // The title cell: the column's width, the title row's height (a leaf's own height under a multi-level title).
    gdi::TRect cell{0, 0, Column->Width() - allowance, RowCount() > 0 ? RowHeights(0) : DefaultRowHeight()};
    std::string text = title->Caption();
    const size_t leaf = static_cast<size_t>(Column->Index());
    if (useMultiTitle_ && leaf < leafFieldArr_.size() && leafFieldArr_[leaf]) {
        text = leafFieldArr_[leaf]->Text;
        cell.Bottom = leafFieldArr_[leaf]->Height;
    }
    if (title->Orientation() == tohVertical) {
        // Written upwards: the text's height is what the column needs.
        TurnRectExtent(cell);
        return allowance + Geometry_TextExtent(title->Font(), text, cell.Width(), 0, false).Y;
    }
    const bool wrap = useMultiTitle_ || titleHeight_ != 0 || titleLines_ != 0;
    return allowance + Geometry_TextExtent(title->Font(), text, cell.Width(), wrap ? 2 : 0, wrap).X;
}

int TCustomDBGridEh::Geometry_DataWidth(TColumnEh* Column, bool MultiLineRows) {
    int width = 4 + (Column->AlwaysShowEditButton() ? Column->EditButtonsWidth() : 0);
    const TColumnEhType type = Column->GetColumnType();
    if (type == ctKeyImageList && Column->ImageList()) return width + Column->ImageList()->Width();
    if (type == ctCheckboxes) return width + DefaultCheckBoxWidth;
    TFont font;
    font.Assign(Column->Font());
    gdi::TColor background = Column->Color();
    GetCellParams(Column, &font, background, {});
    colCellParams_.Font = &font;
    colCellParams_.Background = background;
    colCellParams_.Alignment = Column->Alignment();
    colCellParams_.Text = Column->DisplayText();
    Column->GetColCellParams(false, &colCellParams_);
    colCellParams_.Font = nullptr;
    // A wrapped text is measured word by word: its widest word.
    const bool wrap = Column->WordWrap() && MultiLineRows;
    const int measured =
        wrap ? Geometry_TextExtent(&font, colCellParams_.Text, 2, 0, true).X : MeasureText(&font, colCellParams_.Text);
    return width + measured;
}

int TCustomDBGridEh::Geometry_FooterWidth(TColumnEh* Column, int Row) {
    TColumnFooterEh* footer = Column->UsedFooter(Row);
    TFont font;
    font.Assign(footer->Font());
    gdi::TColor background = footer->Color();
    TAlignment alignment = footer->Alignment();
    std::string text = GetFooterValue(Row, Column);
    GetFooterParams(Column->Index(), Row, Column, &font, background, alignment, {}, text);
    return MeasureText(&font, text) + 5;
}

void TCustomDBGridEh::OptimizeColsWidth(const TColumnsEhList& ColumnsList) {
    if (ColumnsList.empty()) return;
    std::vector<int> widths(ColumnsList.size(), 0);
    for (size_t i = 0; i < ColumnsList.size(); ++i) widths[i] = Geometry_TitleWidth(ColumnsList[i]);
    if (!dataLink_->Active()) return; // a closed dataset keeps the widths
    // Every record's text.
    const FontMetricsEh metrics = MeasureFont(Font());
    const bool multiLineRows = metrics.Height + metrics.ExternalLeading + textHeightExtra_ < DefaultRowHeight();
    db::TDataSet* dataSet = dataLink_->DataSet();
    dataSet->DisableControls();
    const db::TBookmarkStr saved = dataSet->Bookmark();
    auto restore = [&] {
        if (!saved.empty() && dataSet->BookmarkValid(saved)) dataSet->GotoBookmark(saved);
        dataSet->EnableControls();
    };
    try {
        const int recordCount = dataSet->IsSequenced() ? dataSet->RecordCount() : -1;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            for (size_t i = 0; i < ColumnsList.size(); ++i)
                widths[i] = std::max(widths[i], Geometry_DataWidth(ColumnsList[i], multiLineRows));
            if (recordCount >= 0 && dataSet->RecNo() >= recordCount) break;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Every footer row's text, then the widths.
    const bool bracket = !autoFitColWidths_;
    if (bracket) BeginLayout();
    try {
        for (size_t i = 0; i < ColumnsList.size(); ++i) {
            for (int row = 0; row < footerRowCount_; ++row)
                widths[i] = std::max(widths[i], Geometry_FooterWidth(ColumnsList[i], row));
            ColumnsList[i]->SetWidth(widths[i]);
        }
    } catch (...) {
        if (bracket) EndLayout();
        throw;
    }
    if (bracket) EndLayout();
}

void TCustomDBGridEh::OptimizeSelectedColsWidth(TColumnEh* Column) {
    TColumnsEhList list;
    if (selection_->SelectionType() == gstColumns) {
        list = selection_->Columns()->Columns();
    } else if (selection_->SelectionType() == gstAll) {
        for (int i = 0; i < columns_->Count(); ++i) list.push_back(columns_->GetColumn(i));
    }
    if (Column && std::find(list.begin(), list.end(), Column) == list.end()) list.push_back(Column);
    OptimizeColsWidth(list);
}
