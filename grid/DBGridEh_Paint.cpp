// The grid's painting (see DBGridEh.h): Paint draws the grid lines area by area and the cells of the four regions
// (fixed corner, titles, fixed columns, records); DrawCell paints one indicator, title, record, filler or footer cell
// with the highlight rules; DefaultDrawColumnCell is the standard drawing the program's OnDrawColumnCell handlers
// call after changing the canvas.
//
// A record cell is painted from its own row of the data link's buffer: the link reads that row for the duration of
// the cell (instant read) and goes back to the current record afterwards, so painting never moves the dataset.
// Painting costs one text call per cell; nothing outside the clip rectangle is drawn.
// Not here: the text writers (DBGridEh_Text.cpp), the 3D frame rule, edges and title tree (DBGridEh_Tree.cpp), the
// button faces (ToolCtrlsEh_Buttons.cpp).
#include "grid/DBGridEh.h"
#include "grid/DBGridEhInplace.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"

#include <algorithm>

using namespace vcl;
using gdi::TRect;

namespace {

// One column or row in view: its index and where it starts and ends (the grid line follows the end).
struct Paint_Span {
    int Index;
    int Start;
    int End;
};

struct Paint_Axis {
    std::vector<Paint_Span> Fixed;
    std::vector<Paint_Span> Scrolled;
    int LineWidth = 0;
    int Boundary = 0; // where the cells in view end (their lines included)
};

Paint_Axis Paint_Walk(const TGridAxisDrawInfo& Info) {
    Paint_Axis axis;
    axis.LineWidth = Info.EffectiveLineWidth;
    int pos = 0;
    for (int i = 0; i < Info.FixedCellCount; ++i) {
        const int extent = Info.GetExtent(i);
        axis.Fixed.push_back({i, pos, pos + extent});
        pos += extent + axis.LineWidth;
    }
    for (int i = Info.FirstGridCell; i < Info.GridCellCount && pos < Info.GridExtent; ++i) {
        const int extent = Info.GetExtent(i);
        axis.Scrolled.push_back({i, pos, pos + extent});
        pos += extent + axis.LineWidth;
    }
    axis.Boundary = std::min(pos, Info.GridExtent);
    return axis;
}

bool Paint_Intersects(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// An image of the list at (X, Y); mirrored, it is turned left to right (an arrow points the other way). The image is
// drawn over the canvas's brush colour: the cell's background, filled just before.
void Paint_DrawImage(TCanvas* Canvas, TImageList* List, int X, int Y, int Index, bool Mirrored) {
    if (!Mirrored) {
        List->Draw(Canvas, X, Y, Index);
        return;
    }
    const int w = List->Width(), h = List->Height();
    TBitmap image(w, h);
    image.Canvas()->Brush()->SetColor(Canvas->Brush()->Color());
    image.Canvas()->FillRect({0, 0, w, h});
    List->Draw(image.Canvas(), 0, 0, Index);
    // A negative width copies from the right edge leftwards.
    gdi::StretchBlt(Canvas->Handle(), X + w, Y, -w, h, image.Canvas()->Handle(), 0, 0, w, h, gdi::SRCCOPY);
}

} // namespace

// ---- Paint ---------------------------------------------------------------------------------------------------------

TRect TCustomDBGridEh::Paint_Mirrored(const TRect& R) {
    return ShownRect(R);
}

// The pixel at X covers [X, X + 1): mirrored it covers [w - X - 1, w - X), as Paint_Mirrored places it.
int TCustomDBGridEh::LayoutX(int X) {
    return UseRightToLeftAlignment() ? ClientWidth() - 1 - X : X;
}

void TCustomDBGridEh::Paint() {
    // Nothing while a filter is applied or the filter editor placed.
    if (inLayout_ || noPaint_) return;
    TCanvas* canvas = Canvas();
    const TRect clip = canvas->ClipRect();
    Paint_MeasureRows();
    Paint_GridLines(clip);
    Paint_Cells(clip);
    if (options_.Contains(dgTitles) && useMultiTitle_)
        headTree_->DoForAllNode([this](THeadTreeNode* Node) { ClearPainted(Node); });
    if (CanDrawFocusRowRect()) {
        const TGridRect sel = TCustomGrid::Selection();
        TRect r = BoxRect(std::max(0, sel.Left - frozenCols_), sel.Top, sel.Right, sel.Bottom);
        canvas->Font()->SetColor(gdi::clWindowText);
        canvas->Brush()->SetColor(gdi::clWindow);
        if (!gdi::IsRectEmpty(r)) canvas->DrawFocusRect(Paint_Mirrored(r));
    }
}

void TCustomDBGridEh::Paint_GridLines(const TRect& Clip) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const Paint_Axis horz = Paint_Walk(info.Horz), vert = Paint_Walk(info.Vert);
    const int lw = std::max(horz.LineWidth, vert.LineWidth);
    if (lw <= 0) return;
    TCanvas* canvas = Canvas();
    const TGridOptions grid = TCustomGrid::Options();
    const gdi::TColor fixedLine = flat_ ? gdi::clGray : gdi::clBlack;
    const gdi::TColor dataLine = Color() == gdi::clSilver ? gdi::clGray : gdi::clSilver;
    // The lines after each cell of the spans; an option that is off draws its lines in the area's background.
    auto area = [&](const std::vector<Paint_Span>& cols, const std::vector<Paint_Span>& rows, bool vertLines,
                    bool horzLines, gdi::TColor background, gdi::TColor line) {
        if (cols.empty() || rows.empty()) return;
        const int left = cols.front().Start, right = cols.back().End + horz.LineWidth;
        const int top = rows.front().Start, bottom = rows.back().End + vert.LineWidth;
        // The clip is in the window's coordinates: right to left the area lies where it is drawn, mirrored.
        if (!Paint_Intersects(Paint_Mirrored({left, top, right, bottom}), Clip)) return;
        canvas->Brush()->SetColor(vertLines ? line : background);
        if (horz.LineWidth > 0)
            for (const Paint_Span& c : cols)
                if (c.End >= c.Start) canvas->FillRect(Paint_Mirrored({c.End, top, c.End + horz.LineWidth, bottom}));
        canvas->Brush()->SetColor(horzLines ? line : background);
        if (vert.LineWidth > 0)
            for (const Paint_Span& r : rows)
                if (r.End >= r.Start) canvas->FillRect(Paint_Mirrored({left, r.End, right, r.End + vert.LineWidth}));
    };
    const bool fixedVert = grid.Contains(goFixedVertLine), fixedHorz = grid.Contains(goFixedHorzLine);
    const bool dataVert = grid.Contains(goVertLine), dataHorz = grid.Contains(goHorzLine);
    // The footer rows are the last rows of the grid; they take the fixed look when drawn as fixed.
    const bool footerFixed =
        footerRowCount_ > 0 && (optionsEh_.Contains(dghFooter3D) || footerColor_ == gdi::clBtnFace);
    std::vector<Paint_Span> records = vert.Scrolled, footers;
    if (footerFixed) {
        for (auto it = records.begin(); it != records.end();) {
            if (it->Index >= RowCount() - footerRowCount_) {
                footers.push_back(*it);
                it = records.erase(it);
            } else {
                ++it;
            }
        }
    }
    area(horz.Fixed, vert.Fixed, fixedVert, fixedHorz, FixedColor(), fixedLine);
    area(horz.Scrolled, vert.Fixed, fixedVert, fixedHorz, FixedColor(), fixedLine);
    area(horz.Fixed, vert.Scrolled, fixedVert, fixedHorz, FixedColor(), fixedLine);
    if (frozenCols_ > 0 && !optionsEh_.Contains(dghFrozen3D)) {
        std::vector<Paint_Span> frozen;
        for (const Paint_Span& c : horz.Fixed)
            if (c.Index >= indicatorOffset_) frozen.push_back(c);
        area(frozen, records, fixedVert, fixedHorz, Color(), dataLine);
    }
    area(horz.Scrolled, records, dataVert, dataHorz, Color(), dataLine);
    if (!footers.empty()) {
        std::vector<Paint_Span> all = horz.Fixed;
        all.insert(all.end(), horz.Scrolled.begin(), horz.Scrolled.end());
        area(all, footers, dataVert, dataHorz, FixedColor(), fixedLine);
        if (dataHorz && !all.empty()) {
            canvas->Brush()->SetColor(fixedLine);
            const int y = footers.front().Start - vert.LineWidth;
            const int left = horz.Fixed.size() > static_cast<size_t>(indicatorOffset_)
                                 ? horz.Fixed[static_cast<size_t>(indicatorOffset_)].Start
                                 : all.front().Start;
            canvas->FillRect(Paint_Mirrored({left, y, all.back().End + horz.LineWidth, y + vert.LineWidth}));
        }
    }
}

void TCustomDBGridEh::Paint_Cells(const TRect& Clip) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const Paint_Axis horz = Paint_Walk(info.Horz), vert = Paint_Walk(info.Vert);
    TCanvas* canvas = Canvas();
    const TGridRect sel = TCustomGrid::Selection();
    const bool active = IsActiveControl();
    const bool editorShown = TCustomGrid::Options().Contains(goEditing) && EditorMode() && !IsDesigning();
    auto region = [&](const std::vector<Paint_Span>& cols, const std::vector<Paint_Span>& rows, bool fixed) {
        for (const Paint_Span& r : rows)
            for (const Paint_Span& c : cols) {
                // Where the cell shows, which the clip (window coordinates) is compared with.
                const TRect cell = Paint_Mirrored({c.Start, r.Start, c.End, r.End});
                if (gdi::IsRectEmpty(cell) || !Paint_Intersects(cell, Clip)) continue;
                TGridDrawState state;
                if (fixed) state += gdFixed;
                const bool focused = active && c.Index == Col() && r.Index == Row();
                if (focused) state += gdFocused;
                if (PointInGridRect(c.Index, r.Index, sel)) state += gdSelected;
                if (focused && editorShown) continue;
                DrawCell(c.Index, r.Index, cell, state);
            }
    };
    region(horz.Fixed, vert.Fixed, true);
    region(horz.Scrolled, vert.Fixed, true);
    region(horz.Fixed, vert.Scrolled, true);
    region(horz.Scrolled, vert.Scrolled, false);
    // What lies right of the last column and below the last row.
    const TRect client = ClientRect();
    canvas->Brush()->SetColor(Color());
    if (horz.Boundary < client.Right) canvas->FillRect(Paint_Mirrored({horz.Boundary, 0, client.Right, client.Bottom}));
    if (vert.Boundary < client.Bottom)
        canvas->FillRect(Paint_Mirrored({0, vert.Boundary, std::min(horz.Boundary, client.Right), client.Bottom}));
}

bool TCustomDBGridEh::Paint_MultiLineRows() {
    return multiLineRows_;
}

// Whether a row holds more than one line of the grid's font (measured once per painting, on the grid's canvas).
void TCustomDBGridEh::Paint_MeasureRows() {
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    gdi::TEXTMETRIC tm{};
    canvas->TextExtent({});
    gdi::GetTextMetrics(canvas->Handle(), &tm);
    multiLineRows_ = tm.tmHeight + tm.tmExternalLeading + textHeightExtra_ < DefaultRowHeight();
}

void TCustomDBGridEh::SetDefaultDrawing(bool Value) {
    if (Value == defaultDrawing_) return;
    defaultDrawing_ = Value;
    Invalidate();
}

// ---- DrawCell ------------------------------------------------------------------------------------------------------

void TCustomDBGridEh::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    colCellParams_.Col = ACol;
    colCellParams_.Row = ARow;
    if (ARect.Left >= ARect.Right) return;
    TCanvas* canvas = Canvas();
    if (IsLoading()) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ARect);
        return;
    }
    const bool draw3D = CellHave3DRect(ACol, ARow, ARect, AState);
    int dataCol = 0, dataRow = 0;
    const TCellTypeEh cellType = GetCellType(ACol, ARow, dataCol, dataRow);
    const int r = ARow - titleOffset_;
    const int c = ACol - indicatorOffset_;
    int cellMargin = 2;
    if (draw3D) {
        gdi::InflateRect(ARect, -1, -1);
        cellMargin = 1;
    }
    const int textMargin = cellMargin - (flat_ ? 1 : 0);
    bool highlighted = false, down = false;

    if (AState.Contains(gdFixed) && c < 0) {
        Paint_IndicatorCell(ACol, ARow, ARect, AState, r, cellMargin, highlighted);
    } else {
        TColumnEh* column = c < columns_->Count() ? columns_->GetColumn(c) : nullptr;
        if (!column) {
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(ARect);
            return;
        }
        if (!AState.Contains(gdFixed) || (c >= 0 && r >= 0)) {
            canvas->SetFont(column->Font());
            canvas->Brush()->SetColor(column->Color());
        } else {
            canvas->SetFont(column->Title()->Font());
            canvas->Brush()->SetColor(column->Title()->Color());
        }
        if (r == -titleOffset_ && options_.Contains(dgTitles)) {
            Paint_TitleCell(ACol, ARow, ARect, AState, column, cellMargin, textMargin, highlighted, down);
        } else if (r < 0) {
            if (cellType.VertType == vctSubTitleEh)
                DrawSubTitleCell(ACol, ARow, dataCol, ARect, AState);
            else
                canvas->FillRect(ARect);
        } else if (dataLink_->Active()) {
            if (r < dataLink_->RecordCount()) {
                Paint_RecordCell(ACol, ARow, ARect, AState, column, c, r, cellMargin, textMargin, draw3D, highlighted);
            } else if (cellType.VertType == vctFooterEh) {
                // The cell type counts footer rows from 1; footers and their values from 0.
                Grid_PaintFooterCell(ACol, ARow, ARect, AState, column, c, dataRow - 1, cellMargin, textMargin);
            } else {
                gdi::TColor color = column->Color();
                highlighted = HighlightNoDataCellColor(ACol, ARow, dataCol, dataRow, cellType, AState,
                                                       CellIsMultiSelected(ACol, ARow, dataCol, db::TBookmarkStr()),
                                                       color, canvas->Font());
                canvas->Brush()->SetColor(color);
                canvas->FillRect(ARect);
            }
        } else {
            canvas->Brush()->SetColor(column->Color());
            canvas->FillRect(ARect);
        }
    }
    if (draw3D) {
        gdi::InflateRect(ARect, 1, 1);
        DrawEdgeEh(canvas, ARect, true, true, highlighted, down);
    }
    if (ARow == 0 && options_.Contains(dgTitles) && c >= 0 && useMultiTitle_) {
        TColumnEh* column = c < columns_->Count() ? columns_->GetColumn(c) : nullptr;
        if (column) Paint_GroupCaptions(ARect, column, c, highlighted);
    }
}

void TCustomDBGridEh::Paint_IndicatorCell(int ACol, int ARow, TRect ARect, TGridDrawState AState, int DataRow,
                                          int CellMargin, bool& Highlighted) {
    TCanvas* canvas = Canvas();
    const bool filler = footerRowCount_ > 0 && ARow == RowCount() - footerRowCount_ - 1;
    gdi::TColor brush = FixedColor();
    if (filler && !optionsEh_.Contains(dghFrozen3D)) brush = Color();
    if (!dataLink_->Active()) {
        canvas->Brush()->SetColor(brush);
        canvas->FillRect(ARect);
        return;
    }
    bool multi = selection_->SelectionType() == gstAll;
    const int current = dataLink_->ActiveRecord();
    const bool recordRow = DataRow >= 0 && DataRow < dataLink_->RecordCount();
    int dataCol = 0, dataRow = 0;
    const TCellTypeEh cellType = GetCellType(ACol, ARow, dataCol, dataRow);
    if (recordRow && options_.Contains(dgMultiSelect) && !multi) {
        dataLink_->SetActiveRecord(DataRow);
        try {
            multi = selection_->DataCellSelected(-1, dataLink_->DataSet()->Bookmark());
        } catch (...) {
            dataLink_->SetActiveRecord(current);
            throw;
        }
        dataLink_->SetActiveRecord(current);
    }
    // Everything selected darkens the fixed corner too, like every other heading cell.
    if (multi)
        Highlighted =
            HighlightNoDataCellColor(ACol, ARow, dataCol, dataRow, cellType, AState, true, brush, canvas->Font());
    canvas->Brush()->SetColor(brush);
    canvas->FillRect(ARect);
    if (!recordRow) return;
    const bool isCurrent = DataRow == current;
    if (isCurrent) indicatorRow_ = ARow;
    if (!isCurrent && !multi) return;
    int glyph = -1;
    switch (dataLink_->DataSet()->State()) {
    case db::dsBrowse:
        if (isCurrent) glyph = multi ? 5 : inSearch_ ? 6 : 0;
        break;
    case db::dsEdit: glyph = isCurrent ? 1 : -1; break;
    case db::dsInsert: glyph = isCurrent ? 2 : -1; break;
    default: glyph = isCurrent ? 0 : -1; break;
    }
    if (glyph < 0 || !DBGridEhIndicators || glyph >= DBGridEhIndicators->Count()) return;
    // The glyph sits at the cell's side toward the records; a right-to-left grid shows it on the left, turned.
    const bool mirrored = UseRightToLeftAlignment();
    const int x = mirrored ? ARect.Left + CellMargin : ARect.Right - DBGridEhIndicators->Width() - CellMargin;
    const int y = (ARect.Top + ARect.Bottom - DBGridEhIndicators->Height()) / 2;
    Paint_DrawImage(canvas, DBGridEhIndicators, x, y, glyph, mirrored);
}

void TCustomDBGridEh::Paint_TitleCell(int ACol, int ARow, TRect ARect, TGridDrawState AState, TColumnEh* Column,
                                      int CellMargin, int TextMargin, bool& Highlighted, bool& Down) {
    TCanvas* canvas = Canvas();
    TColumnTitleEh* title = Column->Title();
    Down = ACol == pressedCol_ && titleButtonDown_;
    TRect textRect = ARect;
    std::string caption;
    const int leaf = Column->Index();
    if (useMultiTitle_ && leaf < static_cast<int>(leafFieldArr_.size())) {
        caption = leafFieldArr_[static_cast<size_t>(leaf)]->Text;
        textRect.Top = std::max(textRect.Top, ARect.Bottom - leafFieldArr_[static_cast<size_t>(leaf)]->Height + 3);
    } else {
        caption = title->Caption();
    }
    const bool titleImage = titleImages_ && title->ImageIndex() != -1;
    if (titleImage) caption.clear();
    const bool boxed = useMultiTitle_ || titleHeight_ != 0 || titleLines_ != 0;
    int leftMarg = 0, rightMarg = 0, shift = 0;
    if (Down) {
        leftMarg = boxed ? 2 : 1;
        rightMarg = -leftMarg;
        shift = leftMarg;
        textRect.Top += shift;
    }
    // OnGetBtnParams may colour the title and change the marker it shows (not the column's own marker).
    TSortMarkerEh marker = title->SortMarker();
    if (Column->Field() && OnGetBtnParams) {
        gdi::TColor background = canvas->Brush()->Color();
        OnGetBtnParams(this, Column, canvas->Font(), background, marker, Down);
        canvas->Brush()->SetColor(background);
    }
    // The sort marker takes the right end of the title, then its digits; a narrow title gives both up to the caption.
    const int glyph = marker == smDownEh ? 0 : marker == smUpEh ? 1 : -1;
    int digitsWidth = 0;
    std::string digits;
    bool showGlyph = glyph >= 0 && DBGridEhSortMarkerImages;
    if (showGlyph) {
        textRect.Right -= 16;
        if (sortMarkedColumns_.size() > 1) {
            digits = std::to_string(title->SortIndex());
            canvas->SetFont(SortMarkerFont);
            digitsWidth = canvas->TextWidth(digits);
        }
        const int imageWidth = DBGridEhSortMarkerImages->Width();
        if (textRect.Right < textRect.Left + imageWidth) {
            textRect.Right = textRect.Right - digitsWidth + 14;
            showGlyph = false;
            if (textRect.Right < textRect.Left + imageWidth) {
                textRect.Right = textRect.Right + digitsWidth + 2;
                digitsWidth = 0;
                digits.clear();
            }
        }
    }
    canvas->SetFont(title->Font());
    gdi::TColor brush = canvas->Brush()->Color();
    if (Column->Field() && OnGetBtnParams) {
        // Called again for the font the title is written in; its colour and marker were taken above.
        gdi::TColor background = brush;
        TSortMarkerEh unused = marker;
        OnGetBtnParams(this, Column, canvas->Font(), background, unused, Down);
    }
    int dataCol = 0, dataRow = 0;
    const TCellTypeEh cellType = GetCellType(ACol, ARow, dataCol, dataRow);
    // A selected column (or everything selected) shows its title dark.
    const bool multi = CellIsMultiSelected(ACol, ARow, dataCol, db::TBookmarkStr());
    Highlighted =
        HighlightNoDataCellColor(ACol, ARow, dataCol, dataRow, cellType, AState, multi, brush, canvas->Font());
    canvas->Brush()->SetColor(brush);
    if (textRect.Right < ARect.Right)
        canvas->FillRect({std::max(textRect.Right, ARect.Left), ARect.Top, ARect.Right, ARect.Bottom});
    // Above the caption: the pressed shift, or the group bands of a multi-level title (painted over afterwards).
    if (textRect.Top > ARect.Top) canvas->FillRect({ARect.Left, ARect.Top, ARect.Right, textRect.Top});
    const bool vertical = title->Orientation() == tohVertical;
    if (vertical) {
        WriteTextVerticalEh(canvas, textRect, false, CellMargin, TextMargin + 2, caption, taCenter, tlBottom,
                            title->EndEllipsis(), false);
    } else if (useMultiTitle_) {
        WriteCellText(canvas, textRect, false, CellMargin, TextMargin, caption, taCenter, tlCenter, true,
                      title->EndEllipsis(), leftMarg, rightMarg);
    } else if (boxed) {
        WriteCellText(canvas, textRect, false, CellMargin, TextMargin, caption, title->Alignment(), tlCenter, true,
                      title->EndEllipsis(), leftMarg, rightMarg);
    } else {
        gdi::OffsetRect(textRect, shift, 0);
        WriteCellText(canvas, textRect, false, CellMargin, TextMargin, caption, title->Alignment(), tlTop, false,
                      title->EndEllipsis(), 0, 0);
    }
    if (titleImage) {
        TRect imageRect = textRect;
        gdi::OffsetRect(imageRect, shift, shift);
        DrawClipped(titleImages_, canvas, imageRect, title->ImageIndex(),
                    useMultiTitle_ ? taCenter : title->Alignment());
    }
    if (showGlyph) {
        const int w = digitsWidth;
        const int x = ARect.Right + shift - DBGridEhSortMarkerImages->Width() - w - 2;
        const int y = (ARect.Top + ARect.Bottom - DBGridEhSortMarkerImages->Height()) / 2 + shift;
        DBGridEhSortMarkerImages->Draw(canvas, x, y, glyph);
        if (!digits.empty()) {
            canvas->SetFont(SortMarkerFont);
            if (Highlighted) canvas->Font()->SetColor(gdi::clWhite);
            canvas->Brush()->SetStyle(bsClear);
            canvas->TextOut(ARect.Right + shift - w - 2, y - 1, digits);
            canvas->Brush()->SetStyle(bsSolid);
            canvas->SetFont(title->Font());
            if (Highlighted) canvas->Font()->SetColor(gdi::clWhite);
        }
    }
}

void TCustomDBGridEh::Paint_RecordCell(int ACol, int ARow, TRect ARect, TGridDrawState AState, TColumnEh* Column,
                                       int DataCol, int DataRow, int CellMargin, int TextMargin, bool Draw3D,
                                       bool& Highlighted) {
    TCanvas* canvas = Canvas();
    const int current = dataLink_->ActiveRecord();
    dataLink_->SetActiveRecord(DataRow);
    try {
        TRect textRect = ARect;
        // Edit buttons shown always take the right end of the cell: the default button of the edit style next to
        // the text, then the column's visible edit buttons.
        const TInplaceEditStyleEh editStyle = Column->AlwaysShowEditButton() ? ColumnEditStyle(Column) : esPlain;
        const int buttonsWidth = Column->AlwaysShowEditButton() ? Column->EditButtonsWidth() : 0;
        if (buttonsWidth > 0) textRect.Right = std::max(textRect.Left, textRect.Right - buttonsWidth);

        TColCellParamsEh& params = colCellParams_;
        params.Col = ACol;
        params.Row = ARow;
        params.State = AState;
        params.Font = canvas->Font();
        params.Alignment = Column->Alignment();
        params.Background = canvas->Brush()->Color();
        params.Text = Column->DisplayText();
        params.ImageIndex = -1;
        params.CheckState = cbUnchecked;
        params.ReadOnly = Column->ReadOnly();
        const TColumnEhType type = Column->GetColumnType();
        if (type == ctKeyImageList) params.ImageIndex = Column->GetImageIndex();
        if (type == ctCheckboxes) params.CheckState = Column->GetCheckboxState();
        GetCellParams(Column, params.Font, params.Background, params.State);
        Column->GetColCellParams(false, &params);
        gdi::TColor background = params.Background;
        Highlighted = HighlightDataCellColor(DataCol, DataRow, params.Text, params.State, background, params.Font);
        if (Highlighted) params.State += gdSelected;
        canvas->Brush()->SetColor(background);
        const bool multiLine = Column->WordWrap() && Paint_MultiLineRows();
        if (defaultDrawing_ && !gdi::IsRectEmpty(textRect)) {
            if (type == ctKeyImageList) {
                canvas->FillRect(textRect);
                DrawClipped(Column->ImageList(), canvas, textRect, params.ImageIndex, taCenter);
            } else if (type == ctCheckboxes) {
                canvas->FillRect(textRect);
                const TRect box = AdjustCheckBoxRect(textRect, taCenter, tlCenter);
                PaintButtonControl(canvas->Handle(), box, background, bcsCheckboxEh, 0, flat_, false, true,
                                   params.CheckState);
            } else {
                WriteCellText(canvas, textRect, true, CellMargin, TextMargin, params.Text, params.Alignment, tlTop,
                              multiLine, Column->EndEllipsis(), 0, 0);
            }
        }
        if (buttonsWidth > 0) {
            const TEditButtonStyleEh style = editStyle == esEllipsisButton ? ebsEllipsisEh
                                             : editStyle == esSpin         ? ebsUpDownEh
                                                                           : ebsDropDownEh;
            Paint_CellEditButtons(Column, editStyle != esPlain, style, textRect.Right, ARect, Draw3D, background);
        }
        if (columns_->State() == csDefault) DrawDataCell(ARect, Column->Field(), params.State);
        DrawColumnCell(ARect, DataCol, Column, params.State);
        // The searched start of the text goes over whatever the cell's drawing events painted, so a handler that
        // draws the cell again keeps it.
        if (inSearch_ && !searchText_.empty() && type != ctKeyImageList && type != ctCheckboxes &&
            AState.Contains(gdSelected) && DataRow == current && DataCol == SelectedIndex() &&
            (options_.Contains(dgAlwaysShowSelection) || Focused()) && !IsDesigning() && updateLock_ == 0 &&
            IsActiveControl() && !gdi::IsRectEmpty(textRect))
            Paint_SearchText(textRect, CellMargin, TextMargin, params.Text, params.Alignment, multiLine,
                             Column->EndEllipsis());
    } catch (...) {
        dataLink_->SetActiveRecord(current);
        throw;
    }
    dataLink_->SetActiveRecord(current);
    if (defaultDrawing_ && AState.Contains(gdFocused) && Focused() && !IsDesigning() &&
        !options_.Contains(dgRowSelect) && updateLock_ == 0) {
        TRect focus = ARect;
        canvas->DrawFocusRect(focus);
    }
}

void TCustomDBGridEh::Paint_CellEditButtons(TColumnEh* Column, bool DefaultButton, TEditButtonStyleEh DefaultStyle,
                                            int Left, const TRect& ARect, bool Draw3D, gdi::TColor Background) {
    TCanvas* canvas = Canvas();
    const int defaultWidth = flat_ ? FlatButtonWidth : gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    const int separator = flat_ ? 1 : 0;
    int x = Left;
    auto paint = [&](TEditButtonStyleEh Style, int Width, TBitmap* Glyph) {
        TRect b{x, ARect.Top, x + Width + separator, ARect.Bottom};
        if (Draw3D) {
            ++b.Left;
            ++b.Right;
            --b.Top;
        }
        PaintInplaceButton(canvas, Style, b, ARect, Glyph, Background, dataLink_->Active(), flat_, true, 0);
        x += Width + separator;
    };
    if (DefaultButton) paint(DefaultStyle, defaultWidth, nullptr);
    for (int i = 0; i < Column->EditButtonCount(); ++i) {
        TEditButtonEh* button = Column->EditButtons()->GetEditButton(i);
        if (!button->Visible()) continue;
        paint(button->Style(), button->Width() > 0 ? button->Width() : defaultWidth, button->Glyph());
    }
}

void TCustomDBGridEh::Paint_SearchText(const TRect& TextRect, int CellMargin, int TextMargin, const std::string& Text,
                                       vcl::TAlignment Alignment, bool MultiLine, bool EndEllipsis) {
    // The matched start of the text again, in the search colours, where the cell wrote it, aligned as the cell text
    // (mirrored right to left). A single line puts the start before the width of the rest of the text when the text
    // ends at the right or stands centred.
    TCanvas* canvas = Canvas();
    const size_t matched = std::min(searchText_.size(), Text.size());
    const bool rightToLeft = UseRightToLeftAlignment();
    if (rightToLeft && Alignment == taLeftJustify)
        Alignment = taRightJustify;
    else if (rightToLeft && Alignment == taRightJustify)
        Alignment = taLeftJustify;
    TRect r{TextRect.Left + CellMargin, TextRect.Top + TextMargin, TextRect.Right - CellMargin,
            TextRect.Bottom - TextMargin};
    if (CellMargin != 0) ++r.Bottom;
    unsigned flags = kAlignFlags[Alignment];
    if (MultiLine)
        flags |= gdi::DT_WORDBREAK | kRTLFlag[rightToLeft ? 1 : 0] | (EndEllipsis ? gdi::DT_END_ELLIPSIS : 0u);
    gdi::DRAWTEXTPARAMS params;
    if (!MultiLine && Alignment != taLeftJustify) params.iRightMargin = canvas->TextWidth(Text.substr(matched));
    const gdi::TColor oldBrush = canvas->Brush()->Color();
    const TBrushStyle oldStyle = canvas->Brush()->Style();
    const gdi::TColor oldFont = canvas->Font()->Color();
    canvas->Brush()->SetColor(DBGridEhInplaceSearchColor);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Font()->SetColor(DBGridEhInplaceSearchTextColor);
    // The canvas's DC takes its brush colour as the text background, drawn opaque behind the glyphs.
    gdi::HDC dc = canvas->Handle();
    if (!MultiLine) {
        gdi::DrawTextEx(dc, Text.substr(0, matched), &r, flags, &params);
    } else {
        // A wrapped text breaks where the cell breaks it only as a whole: it is written again, line for line as the
        // cell wrote it, shown only over the places of the matched characters.
        gdi::HRGN marked = gdi::CreateRectRgn(0, 0, 0, 0);
        for (const gdi::DrawTextBox& box : gdi::DrawTextBoxes(dc, Text, r, flags, &params)) {
            TRect b;
            if (box.Offset >= matched || !gdi::IntersectRect(b, box.Box, TextRect)) continue;
            gdi::TPoint p[2] = {b.TopLeft(), b.BottomRight()};
            gdi::LPtoDP(dc, p, 2);
            gdi::HRGN part = gdi::CreateRectRgn(p[0].X, p[0].Y, p[1].X, p[1].Y);
            gdi::CombineRgn(marked, marked, part, gdi::RGN_OR);
            gdi::DeleteObject(part);
        }
        const int saved = gdi::SaveDC(dc);
        gdi::ExtSelectClipRgn(dc, marked, gdi::RGN_AND);
        gdi::DeleteObject(marked);
        gdi::DrawTextEx(dc, Text, &r, flags, &params);
        gdi::RestoreDC(dc, saved);
    }
    canvas->Brush()->SetColor(oldBrush);
    canvas->Brush()->SetStyle(oldStyle);
    canvas->Font()->SetColor(oldFont);
}

void TCustomDBGridEh::Paint_GroupCaptions(TRect ARect, TColumnEh* Column, int DataCol, bool Highlighted) {
    if (DataCol >= static_cast<int>(leafFieldArr_.size())) return;
    TCanvas* canvas = Canvas();
    THeadTreeNode* leaf = leafFieldArr_[static_cast<size_t>(DataCol)];
    // The bands are laid out left to right, as the tree lists its columns; a right-to-left grid shows them mirrored.
    ARect = Paint_Mirrored(ARect);
    const int lineWidth = options_.Contains(dgColLines) ? 1 : 0;
    // The band of each level above the leaf, from the leaf's host up to the root's children.
    int bandBottom = ARect.Bottom - leaf->Height;
    for (THeadTreeNode* node = leaf; node->Host && node->Host->Host; node = node->Host) {
        THeadTreeNode* group = node->Host;
        // The band's left: the node's cell left minus the widths and lines of the earlier siblings.
        int offset = 0;
        for (THeadTreeNode* n = group->Child; n != node; n = n->Next) offset += n->Width + lineWidth;
        // The leaf's own left inside the node: the node's left is the leaf's left minus earlier leaves at each level.
        int nodeLeft = ARect.Left;
        for (THeadTreeNode* inner = leaf; inner != node; inner = inner->Host)
            for (THeadTreeNode* n = inner->Host->Child; n != inner; n = n->Next) nodeLeft -= n->Width + lineWidth;
        const int bandLeft = nodeLeft - offset;
        const int bandRight = bandLeft + group->Width;
        TRect band{ARect.Left, bandBottom - group->Height, ARect.Right, bandBottom};
        if (options_.Contains(dgRowLines)) --band.Bottom;
        band.Top = std::max(band.Top, 0);
        // Where the band goes on into the next column, the drawn part reaches over the line.
        const bool endsHere = bandRight <= ARect.Right + lineWidth;
        if (!endsHere) band.Right += lineWidth;
        canvas->SetFont(titleFont_.get());
        canvas->Brush()->SetColor(Highlighted ? gdi::TColor(gdi::RGB(64, 64, 64)) : FixedColor());
        {
            // The caption is laid out over the whole band and shown only where the band lies above this leaf, so
            // that it lands in the same place from every leaf below it.
            gdi::HDC dc = canvas->Handle();
            gdi::HRGN saved = gdi::CreateRectRgn(0, 0, 0, 0);
            const bool hadClip = gdi::GetClipRgn(dc, saved) == 1;
            const TRect shown = Paint_Mirrored(band);
            gdi::TPoint p[2] = {shown.TopLeft(), shown.BottomRight()};
            gdi::LPtoDP(dc, p, 2);
            gdi::HRGN part = gdi::CreateRectRgn(p[0].X, p[0].Y, p[1].X, p[1].Y);
            gdi::ExtSelectClipRgn(dc, part, gdi::RGN_AND);
            gdi::DeleteObject(part);
            const TRect whole{bandLeft, band.Top, bandRight, band.Bottom};
            try {
                WriteCellText(canvas, Paint_Mirrored(whole), true, 0, 0, group->Text, taCenter, tlCenter, true,
                              Column->Title()->EndEllipsis(), 2, 2);
            } catch (...) {
                gdi::SelectClipRgn(dc, hadClip ? saved : nullptr);
                gdi::DeleteObject(saved);
                throw;
            }
            gdi::SelectClipRgn(dc, hadClip ? saved : nullptr);
            gdi::DeleteObject(saved);
        }
        if (endsHere && optionsEh_.Contains(dghFixed3D)) {
            TRect edge{band.Left, band.Top, std::min(ARect.Right, bandRight), band.Bottom};
            DrawEdgeEh(canvas, Paint_Mirrored(edge), true, ARect.Left <= bandLeft, false, false);
        } else if (optionsEh_.Contains(dghFixed3D)) {
            TRect edge{band.Left, band.Top, band.Right, band.Bottom};
            DrawEdgeEh(canvas, Paint_Mirrored(edge), false, ARect.Left <= bandLeft, false, false);
        }
        if (options_.Contains(dgRowLines)) {
            canvas->Brush()->SetColor(flat_ ? gdi::clGray : gdi::clBlack);
            canvas->FillRect(Paint_Mirrored({band.Left, band.Bottom, band.Right, band.Bottom + 1}));
        }
        group->Drawed = true;
        bandBottom = band.Top;
    }
}

// ---- highlight rules without a style ---------------------------------------------------------------------------

bool TCustomDBGridEh::Paint_HighlightDataCell(int DataCol, int DataRow, TGridDrawState AState, gdi::TColor& AColor,
                                              TFont* AFont) {
    bool multi = false;
    if (dataLink_->Active() && dataLink_->DataSet())
        multi = selection_->DataCellSelected(DataCol, dataLink_->DataSet()->Bookmark());
    const bool rowSelect = options_.Contains(dgRowSelect);
    const bool currentRow = DataRow + titleOffset_ == Row();
    const bool currentCol = DataToRawColumn(DataCol) == Col() || rowSelect;
    bool focusHighlight = false;
    bool result = multi;
    if (!multi) {
        focusHighlight = Focused() && optionsEh_.Contains(dghHighlightFocus);
        if (optionsEh_.Contains(dghRowHighlight) && currentRow && selection_->SelectionType() == gstNon &&
            DataToRawColumn(DataCol) != Col()) {
            focusHighlight = true;
            AState += gdSelected;
        }
        result = (AState.Contains(gdSelected) || (currentRow && rowSelect)) &&
                 (options_.Contains(dgAlwaysShowSelection) || focusHighlight) && (updateLock_ == 0 || rowSelect);
    }
    if (!result) return false;
    if (IsSelectionActive()) {
        AColor = gdi::clHighlight;
        if (AFont) AFont->SetColor(gdi::clHighlightText);
    } else if (currentRow && currentCol && (options_.Contains(dgAlwaysShowSelection) || focusHighlight)) {
        AColor = gdi::clBtnShadow;
        if (AFont) AFont->SetColor(gdi::clHighlightText);
    } else {
        AColor = gdi::clBtnFace;
    }
    return true;
}

bool HighlightMultiSelectHeadingEh(TCellTypeEh CellType, gdi::TColor& AColor, TFont* AFont) {
    const bool indicator = CellType.HorzType == hctIndicatorEh && CellType.VertType != vctAboveFooterEh;
    const bool title =
        CellType.HorzType == hctDataEh && (CellType.VertType == vctTitleEh || CellType.VertType == vctSubTitleEh);
    if (!indicator && !title) return false;
    AColor = gdi::RGB(64, 64, 64);
    if (AFont) AFont->SetColor(gdi::clWhite);
    return true;
}

bool TCustomDBGridEh::Paint_HighlightNoDataCell(TCellTypeEh CellType, bool InMultiSelect, gdi::TColor& AColor,
                                                TFont* AFont) {
    if (!InMultiSelect) return false;
    if (HighlightMultiSelectHeadingEh(CellType, AColor, AFont)) return true;
    if (IsSelectionActive()) {
        AColor = gdi::clHighlight;
        if (AFont) AFont->SetColor(gdi::clHighlightText);
    } else {
        AColor = gdi::clBtnFace;
    }
    return true;
}

// ---- events and the standard drawing --------------------------------------------------------------------------

void TCustomDBGridEh::DrawDataCell(const TRect& Rect, db::TField* Field, TGridDrawState State) {
    if (OnDrawDataCell) OnDrawDataCell(this, Rect, Field, State);
}

void TCustomDBGridEh::DrawColumnCell(const TRect& Rect, int DataCol, TColumnEh* Column, TGridDrawState State) {
    if (OnDrawColumnCell) OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TCustomDBGridEh::DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumnEh* Column, TGridDrawState State) {
    (void)DataCol;
    (void)State;
    if (!Column) return;
    TRect r = Rect;
    int cellMargin = 2;
    if (optionsEh_.Contains(dghData3D)) {
        gdi::InflateRect(r, -1, -1);
        cellMargin = 1;
    }
    const int textMargin = cellMargin - (flat_ ? 1 : 0);
    TCanvas* canvas = Canvas();
    const TColumnEhType type = Column->GetColumnType();
    if (type == ctKeyImageList) {
        canvas->FillRect(r);
        DrawClipped(Column->ImageList(), canvas, r, Column->GetImageIndex(), taCenter);
    } else if (type == ctCheckboxes) {
        canvas->FillRect(r);
        PaintButtonControl(canvas->Handle(), AdjustCheckBoxRect(r, taCenter, tlCenter), canvas->Brush()->Color(),
                           bcsCheckboxEh, 0, flat_, false, true, Column->GetCheckboxState());
    } else {
        const bool multiLine = Column->WordWrap() && Paint_MultiLineRows();
        WriteTextEh(canvas, r, true, cellMargin, textMargin, Column->DisplayText(), Column->Alignment(), tlTop,
                    multiLine, Column->EndEllipsis(), 0, 0, UseRightToLeftAlignment());
    }
}

void TCustomDBGridEh::DefaultDrawDataCell(const TRect& Rect, db::TField* Field, TGridDrawState State) {
    (void)State;
    if (!Field) return;
    TCanvas* canvas = Canvas();
    WriteTextEh(canvas, Rect, true, 2, 2, Field->DisplayText(), static_cast<TAlignment>(Field->Alignment()), tlTop,
                true, false, 0, 0, UseRightToLeftAlignment());
}
