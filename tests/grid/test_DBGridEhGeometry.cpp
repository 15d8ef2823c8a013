// The grid's layout and geometry on a window: cell rectangles and cell types at points with an indicator, a title
// row and a frozen column, the drawing information with its frozen and footer extents, the fixed columns with hidden
// and frozen columns, row heights fitted to whole text lines, the title height, the filler and footer rows, and the
// frozen-column sizing zone.
#include "GridTestSupport.h"

#include "grid/GridConsts.h"

using gridtest::GridTest;

namespace {

// A grid 240 x 240 over four char(4) fields and ten rows: columns 50, 60, 70 and 80 wide (wider together than the
// grid), rows 20 high plus the line, the first column frozen.
class GridGeometryTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        dbtest::Rows rows;
        for (int i = 1; i <= 10; ++i) rows.push_back({std::to_string(i), "b", "c", "d"});
        OpenTable("txtData", "Geo", "A char(4), B char(4), C char(4), D char(4)", rows);
        PlaceGrid(240, 240);
        grid->SetRowHeight(20);
        const int widths[] = {50, 60, 70, 80};
        for (int i = 0; i < 4; ++i) grid->Columns()->GetColumn(i)->SetWidth(widths[i]);
        grid->SetFrozenCols(1);
        title = grid->RowHeights(0);
    }
    // Where record row R (0-based) starts.
    int RowTop(int r) const { return title + 1 + r * 21; }
    int title = 0;
};

} // namespace

TEST_F(GridGeometryTest, CellRectanglesAndCellTypesFollowTheIndicatorTitleAndFrozenColumn) {
    ASSERT_EQ(grid->DefaultRowHeight(), 20);
    EXPECT_EQ(title, grid->MeasureFont(grid->TitleFont()).WgHeight + 4) << "\"Wg\" in the title font plus 4";
    EXPECT_EQ(grid->FixedCols(), 2) << "indicator and the frozen column";
    EXPECT_EQ(grid->FixedRows(), 1);
    struct Case {
        int X, Y;
        int Col, Row;
        THorzCellTypeEh Horz;
        TVertCellTypeEh Vert;
        int DataCol, DataRow;
    } cases[] = {
        {5, 5, 0, 0, hctIndicatorEh, vctTitleEh, 0, 0},
        {20, 5, 1, 0, hctDataEh, vctTitleEh, 0, 0},
        {5, RowTop(0) + 3, 0, 1, hctIndicatorEh, vctDataEh, 0, 0},
        {20, RowTop(0) + 3, 1, 1, hctDataEh, vctDataEh, 0, 0},
        {70, RowTop(1) + 3, 2, 2, hctDataEh, vctDataEh, 1, 1},
        {130, RowTop(4) + 19, 3, 5, hctDataEh, vctDataEh, 2, 4},
        {200, RowTop(2), 4, 3, hctDataEh, vctDataEh, 3, 2},
    };
    for (const Case& c : cases) {
        const vcl::TGridCoord cell = grid->MouseCoord(c.X, c.Y);
        ASSERT_EQ(cell, (vcl::TGridCoord{c.Col, c.Row})) << c.X << "," << c.Y;
        int dataCol = -1, dataRow = -1;
        const TCellTypeEh type = grid->GetCellType(cell.X, cell.Y, dataCol, dataRow);
        EXPECT_EQ(type.HorzType, c.Horz) << c.X << "," << c.Y;
        EXPECT_EQ(type.VertType, c.Vert) << c.X << "," << c.Y;
        EXPECT_EQ(dataCol, c.DataCol) << c.X << "," << c.Y;
        EXPECT_EQ(dataRow, c.DataRow) << c.X << "," << c.Y;
    }
    // Indicator 11, frozen 50, then the scrolled columns, each followed by its line.
    EXPECT_EQ(grid->CellRect(0, 0), (gdi::TRect{0, 0, 11, title}));
    EXPECT_EQ(grid->CellRect(1, 1), (gdi::TRect{12, RowTop(0), 62, RowTop(0) + 20}));
    EXPECT_EQ(grid->CellRect(2, 2), (gdi::TRect{63, RowTop(1), 123, RowTop(1) + 20}));
    EXPECT_EQ(grid->DataRect().Left, 12);
    EXPECT_EQ(grid->DataRect().Top, RowTop(0));

    // Scrolled by a column, the frozen column stays and the next column takes the place of the one scrolled away.
    grid->SetLeftCol(3);
    EXPECT_EQ(grid->CellRect(1, 1).Left, 12);
    EXPECT_EQ(grid->CellRect(3, 1), (gdi::TRect{63, RowTop(0), 133, RowTop(0) + 20}));
    EXPECT_EQ(grid->MouseCoord(70, RowTop(0) + 3), (vcl::TGridCoord{3, 1}));
    EXPECT_TRUE(gdi::IsRectEmpty(grid->CellRect(2, 1))) << "scrolled out of view";

    // A row outside the grid is an error of the caller.
    int dc = 0, dr = 0;
    EXPECT_THROW(grid->GetCellType(1, grid->RowCount(), dc, dr), rtl::Exception);
}

TEST_F(GridGeometryTest, TheDrawingInformationKeepsTheFrozenAndFooterExtents) {
    TGridDrawInfoEh info;
    grid->CalcDrawInfoEh(info);
    EXPECT_EQ(info.Horz.FixedCellCount, 2);
    EXPECT_EQ(info.Horz.FixedBoundary, 63);
    EXPECT_EQ(info.Horz.FrozenExtent, 51) << "the frozen column and its line";
    EXPECT_EQ(info.Horz.FirstGridCell, 2);
    EXPECT_EQ(info.Horz.FooterExtent, 0);
    EXPECT_EQ(info.Vert.FixedBoundary, title + 1);
    EXPECT_EQ(info.Vert.FrozenExtent, 0);
    EXPECT_EQ(info.Vert.GridExtent, grid->ClientHeight());
    // The buffer holds the record rows that fit whole.
    const int fit = (grid->ClientHeight() - (title + 1)) / 21;
    EXPECT_EQ(grid->DataLink()->BufferCount(), fit);
    EXPECT_EQ(grid->RowCount(), 1 + fit);
    EXPECT_EQ(grid->DataRowCount(), fit);
    EXPECT_EQ(grid->VisibleDataRowCount(), fit);

    // Two footer rows: the buffer shrinks by their height, a filler row takes what is left and the footers sit at
    // the bottom.
    grid->SetFooterRowCount(2);
    const int used = title + 1 + 2 * 21 + 1;
    const int records = (grid->ClientHeight() - used) / 21;
    EXPECT_EQ(grid->DataLink()->BufferCount(), records);
    ASSERT_EQ(grid->RowCount(), 1 + records + 1 + 2);
    const int filler = 1 + records;
    EXPECT_EQ(grid->RowHeights(filler), grid->ClientHeight() - used - records * 21);
    EXPECT_EQ(grid->DataBox().Bottom, records);
    EXPECT_EQ(grid->DataRowCount(), records);
    EXPECT_EQ(grid->VisibleDataRowCount(), records);
    int dc = 0, dr = 0;
    EXPECT_EQ(grid->GetCellType(1, filler, dc, dr).VertType, vctAboveFooterEh);
    EXPECT_EQ(dr, 0);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(grid->GetCellType(1, filler + k, dc, dr).VertType, vctFooterEh);
        EXPECT_EQ(dr, k) << "footer rows count from 1 here";
    }
    grid->CalcDrawInfoEh(info);
    EXPECT_EQ(info.Vert.FooterExtent, 2 * 21);
    EXPECT_EQ(info.Vert.GridBoundary, grid->ClientHeight()) << "the footers end at the bottom";
}

TEST_F(GridGeometryTest, AWindowShorterThanTitlesAndFootersKeepsOneRecordRow) {
    grid->SetFooterRowCount(3);
    grid->SetBounds(0, 0, 240, title + 30);
    EXPECT_EQ(grid->DataLink()->BufferCount(), 1);
    EXPECT_EQ(grid->RowHeights(2), 0) << "the filler row";
    EXPECT_EQ(grid->VisibleDataRowCount(), 1);
}

// The filter row under the titles is a sub-title row as tall as a record row; the record rows fill what the titles and
// it leave of the window.
TEST_F(GridGeometryTest, TheFilterRowIsAsTallAsARecordRowAndTheRecordsFillTheRest) {
    grid->STFilter()->SetVisible(true);
    ASSERT_EQ(grid->TopDataOffset(), 2);
    const int line = grid->GridLineWidth();
    for (int rowHeight : {20, 33, 9}) {
        SCOPED_TRACE(rowHeight);
        grid->SetRowHeight(rowHeight);
        EXPECT_EQ(grid->GetSubTitleRowHeights(), grid->DefaultRowHeight());
        EXPECT_EQ(grid->RowHeights(1), grid->GetSubTitleRowHeights());
        const int left = grid->ClientHeight() - (title + line) - (grid->GetSubTitleRowHeights() + line);
        EXPECT_EQ(grid->DataLink()->BufferCount(), left / (grid->DefaultRowHeight() + line));
    }
}

TEST_F(GridGeometryTest, HiddenColumnsInsideOrAfterTheFrozenBlockWidenTheFixedArea) {
    struct Case {
        int Frozen;
        std::vector<bool> Visible;
        int FixedCols;
    } cases[] = {
        {1, {true, true, true, true}, 2},
        {0, {true, true, true, true}, 1},
        {1, {false, true, true, true}, 3},  // the first visible column is frozen
        {1, {true, false, false, true}, 4}, // hidden right after the frozen one
        {2, {true, false, true, true}, 4},
        {0, {false, false, false, false}, 4}, // all hidden: one less than indicator plus hidden
        {9, {true, true, true, true}, 4},     // never every column: the base grid needs a scrolled one
    };
    for (const Case& c : cases) {
        grid->Columns()->BeginUpdate();
        for (int i = 0; i < 4; ++i) grid->Columns()->GetColumn(i)->SetVisible(c.Visible[static_cast<size_t>(i)]);
        grid->Columns()->EndUpdate();
        grid->SetFrozenCols(c.Frozen);
        grid->LayoutChanged();
        EXPECT_EQ(grid->FixedCols(), c.FixedCols) << "frozen " << c.Frozen;
    }
}

TEST_F(GridTest, RowHeightsSnapToWholeTextLinesAndTitlesToTheirLineCount) {
    OpenTable("txtData", "Fit", "A char(4)", {{"1"}});
    PlaceGrid(200, 200);
    const int h = grid->MeasureFont(grid->Font()).WgHeight;
    const int extra = 3 + grid->GridLineWidth(); // not flat, with row lines
    // The editable grid's settings: one line of text plus the extra.
    grid->SetOptionsEh(grid->OptionsEh() + dghFitRowHeightToText);
    grid->SetRowLines(1);
    grid->SetRowHeight(4);
    EXPECT_EQ(grid->DefaultRowHeight(), h + extra);
    EXPECT_EQ(grid->RowLines(), 1);
    EXPECT_EQ(grid->RowHeight(), extra);
    struct Case {
        int Tenths; // the row's text height in tenths of a line
        int Lines;
    } cases[] = {{14, 1}, {16, 2}, {3, 1}, {25, 2}, {26, 3}};
    for (const Case& c : cases) {
        grid->BeginLayout();
        grid->SetRowLines(0);
        grid->SetRowHeight(extra + h * c.Tenths / 10);
        grid->EndLayout();
        EXPECT_EQ(grid->DefaultRowHeight(), c.Lines * h + extra) << c.Tenths;
        EXPECT_EQ(grid->RowLines(), c.Lines) << c.Tenths;
    }
    // Two title lines: two character heights, the leading, the title height, 2 and the row line.
    const TCustomDBGridEh::FontMetricsEh t = grid->MeasureFont(grid->TitleFont());
    grid->SetTitleLines(2);
    EXPECT_EQ(grid->RowHeights(0), 2 * t.Height + t.ExternalLeading + 2 + 1);
    grid->SetTitleHeight(5);
    EXPECT_EQ(grid->RowHeights(0), 2 * t.Height + t.ExternalLeading + 5 + 2 + 1);
}

TEST_F(GridTest, AGridWithoutDataShowsOneEmptyRecordRow) {
    PlaceGrid(200, 150);
    grid->LayoutChanged(); // what loading from a form ends with
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Columns()->Count(), 1) << "an empty grid keeps one unbound column";
    grid->SetFooterRowCount(1);
    EXPECT_EQ(grid->RowCount(), 4) << "titles, one empty row, the filler and the footer";
}

TEST_F(GridGeometryTest, AFrozenColumnIsSizedFromItsTitleEdge) {
    int ofs = 0, pos = 0, index = 0;
    TDBGridEhState state = dgsNormal;
    struct Case {
        int X, Y;
        TDBGridEhState State;
        int Index;
    } cases[] = {
        {62, 5, dgsColSizing, 1},           // on the frozen column's right edge
        {59, 5, dgsColSizing, 1},           // three pixels inside: still the zone
        {57, 5, dgsNormal, -1},             // too far
        {62, RowTop(0) + 3, dgsNormal, -1}, // record rows do not size
    };
    for (const Case& c : cases) {
        grid->CalcFrozenSizingState(c.X, c.Y, ofs, pos, index, state);
        EXPECT_EQ(state, c.State) << c.X << "," << c.Y;
        EXPECT_EQ(index, c.Index) << c.X << "," << c.Y;
        if (c.State == dgsColSizing) {
            EXPECT_EQ(pos, 62);
            EXPECT_EQ(ofs, 62 - c.X);
        }
        EXPECT_EQ(grid->FrozenSizing(c.X, c.Y), c.State == dgsColSizing);
    }
    // Without column sizing nothing sizes.
    grid->SetOptions(grid->Options() - dgColumnResize);
    grid->CalcFrozenSizingState(62, 5, ofs, pos, index, state);
    EXPECT_EQ(state, dgsNormal);
}

TEST_F(GridGeometryTest, AutoFitSharesTheClientWidthByInitWidthWithinTheColumnsLimits) {
    grid->SetFrozenCols(0);
    grid->SetAutoFitColWidths(true); // InitWidth := Width: 50, 60, 70, 80
    const int client = grid->ClientWidth();
    // What the columns share: the client less the indicator, a line per column and one more.
    const int available = client - 11 - 4 - 1;
    int sum = 0;
    for (int i = 0; i < 4; ++i) sum += grid->Columns()->GetColumn(i)->Width();
    EXPECT_EQ(sum, available);
    // Each share rounded to the nearest pixel; the last column takes what is left.
    EXPECT_EQ(grid->Columns()->GetColumn(1)->Width(), (available * 60 + 130) / 260);
    EXPECT_EQ(grid->Columns()->GetColumn(2)->Width(), (available * 70 + 130) / 260);
    EXPECT_EQ(grid->ScrollBars(), vcl::ssNone) << "nothing to scroll sideways";
    // A column held by its maximum keeps it; the others share the rest.
    grid->Columns()->GetColumn(0)->SetMaxWidth(30);
    grid->LayoutChanged();
    EXPECT_EQ(grid->Columns()->GetColumn(0)->Width(), 30);
    sum = 0;
    for (int i = 0; i < 4; ++i) sum += grid->Columns()->GetColumn(i)->Width();
    EXPECT_EQ(sum, available);
    // A minimum width above the client lays the columns out for the larger width.
    grid->SetMinAutoFitWidth(client + 200);
    sum = 0;
    for (int i = 0; i < 4; ++i) sum += grid->Columns()->GetColumn(i)->Width();
    EXPECT_EQ(sum, available + 200);
    // Switched off, the columns take their InitWidth back.
    grid->SetAutoFitColWidths(false);
    EXPECT_EQ(grid->Columns()->GetColumn(3)->Width(), 80);
    EXPECT_EQ(grid->ScrollBars(), vcl::ssHorizontal);
}

// The shares are rounded to the nearest pixel and the last fitted column takes what rounding left over; a sized column
// rescales its weight (and the next one's, or with dghResizeWholeRightPart those of the columns right of it) rounded
// in the same way. The columns share 400 pixels (a minimum fitting width above the client width).
TEST_F(GridGeometryTest, FittedWidthsAndRescaledWeightsRoundToTheNearestPixel) {
    grid->SetFrozenCols(0);
    struct Case {
        const char* what;
        std::vector<int> weights; // the widths of A, B, C (and D) before fitting; three columns hide D
        int available;
        TDBGridEhOptions options;
        int sizedTo; // column A sized to this width (0: not sized), in the grid or by its Width
        bool byWidth;
        std::vector<int> initWidths, widths;
    };
    const Case cases[] = {
        {"three equal shares of 383", {50, 50, 50}, 383, {}, 0, false, {50, 50, 50}, {128, 128, 127}},
        {"shares of 400 by 50, 60, 70, 80", {50, 60, 70, 80}, 400, {}, 0, false, {50, 60, 70, 80}, {77, 92, 108, 123}},
        {"A sized from 77 to 100", {50, 60, 70, 80}, 400, {}, 100, false, {65, 45, 70, 80}, {100, 69, 108, 123}},
        {"A's Width set from 77 to 100", {50, 60, 70, 80}, 400, {}, 100, true, {65, 45, 70, 80}, {100, 69, 108, 123}},
        {"A sized, the whole right part rescaled",
         {50, 60, 70, 80},
         400,
         {dghResizeWholeRightPart},
         100,
         false,
         {65, 56, 65, 74},
         {100, 86, 100, 114}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int columns = static_cast<int>(c.weights.size());
        grid->SetAutoFitColWidths(false);
        grid->SetOptionsEh(c.options);
        for (int i = 0; i < columns; ++i) grid->Columns()->GetColumn(i)->SetWidth(c.weights[i]);
        grid->Columns()->GetColumn(3)->SetVisible(columns == 4);
        // The indicator, a line per column and one more come off.
        grid->SetMinAutoFitWidth(c.available + 11 + columns + 1);
        ASSERT_GT(grid->MinAutoFitWidth(), grid->ClientWidth());
        grid->SetAutoFitColWidths(true);
        if (c.sizedTo > 0 && c.byWidth)
            grid->Columns()->GetColumn(0)->SetWidth(c.sizedTo);
        else if (c.sizedTo > 0)
            grid->SetColWidths(1, c.sizedTo);
        std::vector<int> init, shown;
        for (int i = 0; i < columns; ++i) {
            init.push_back(grid->Columns()->GetColumn(i)->InitWidth);
            shown.push_back(grid->Columns()->GetColumn(i)->Width());
        }
        EXPECT_EQ(init, c.initWidths);
        EXPECT_EQ(shown, c.widths);
    }
}

// Beside a column held by its minimum near the integer limit (whose cell shows 32,767 pixels of it), the weights of
// the fitted columns to its right rescale by what it gives up in its cell, however large, and stay within range.
TEST_F(GridGeometryTest, RescalingTheRightPartBesideAHugeColumnKeepsTheWeightsInRange) {
    grid->SetFrozenCols(0);
    grid->SetOptionsEh({dghResizeWholeRightPart});
    grid->Columns()->GetColumn(3)->SetVisible(false);
    const int huge = std::numeric_limits<int>::max() - 10;
    grid->Columns()->GetColumn(0)->SetMinWidth(huge);
    for (int i = 1; i < 3; ++i) grid->Columns()->GetColumn(i)->SetMinWidth(20000);
    grid->SetAutoFitColWidths(true); // InitWidth := Width
    ASSERT_EQ(grid->Columns()->GetColumn(1)->InitWidth, 20000);
    ASSERT_EQ(grid->Columns()->GetColumn(0)->Width(), huge);
    ASSERT_EQ(grid->ColWidths(1), 32767);
    grid->SetColWidths(1, 100); // held by its minimum: the cell keeps 32,767
    // 20,000 x (40,000 + huge - 32,767) / 40,000.
    EXPECT_EQ(grid->Columns()->GetColumn(1)->InitWidth, 1073745435);
    EXPECT_EQ(grid->Columns()->GetColumn(2)->InitWidth, 1073745435);
}

TEST_F(GridGeometryTest, OptimizedWidthsFitTheWidestTextOrTheTitle) {
    TColumnEh* a = grid->Columns()->GetColumn(0);
    TColumnEh* b = grid->Columns()->GetColumn(1);
    grid->OptimizeColsWidth({a, b});
    // Column A holds "1" .. "10"; its title "A" is narrower than "10".
    const int widest = std::max(TextWidth(a->Font(), "10"), TextWidth(a->Font(), "8"));
    EXPECT_EQ(a->Width(), std::max(4 + widest, 4 + TextWidth(a->Title()->Font(), "A")));
    b->Title()->SetCaption("A much longer title");
    grid->OptimizeColsWidth({b});
    EXPECT_EQ(b->Width(), 4 + TextWidth(b->Title()->Font(), "A much longer title"));
    EXPECT_EQ(query->RecNo(), 1) << "the current record is kept";
    // A column that always shows its buttons makes room for the whole strip: its list's button and its own two.
    a->SetAlwaysShowEditButton(true);
    a->PickList()->Add("10");
    a->EditButtons()->Add()->SetWidth(11);
    a->EditButtons()->Add();
    ASSERT_GE(a->EditButtonsWidth(), 11 + 2 * gdi::GetSystemMetrics(gdi::SM_CXVSCROLL));
    grid->OptimizeColsWidth({a});
    EXPECT_EQ(a->Width(), 4 + widest + a->EditButtonsWidth());
    // A closed dataset changes no width (of the one unbound column the grid keeps).
    query->Close();
    TColumnEh* unbound = grid->Columns()->GetColumn(0);
    unbound->SetWidth(33);
    grid->OptimizeColsWidth({unbound});
    EXPECT_EQ(unbound->Width(), 33);
}

TEST_F(GridGeometryTest, OptimizedWidthsCountFooterTextsAndEachKindOfTitle) {
    TColumnEh* b = grid->Columns()->GetColumn(1);
    TColumnEh* c = grid->Columns()->GetColumn(2);
    vcl::TFont* titleFont = b->Title()->Font();
    const int data = 4 + TextWidth(b->Font(), "b"); // what B's records ask

    // Footer texts, each row's own: the widest plus 5.
    const std::string wide = "A footer text far wider than the records";
    grid->SetFooterRowCount(2);
    b->Footers()->Add()->SetValueType(fvtNon);
    b->Footers()->Add()->SetValueType(fvtStaticText);
    b->Footers()->GetFooter(1)->SetValue(wide);
    b->SetWidth(33);
    grid->OptimizeColsWidth({b});
    EXPECT_EQ(b->Width(), TextWidth(b->Footers()->GetFooter(1)->Font(), wide) + 5);
    // OnGetFooterParams has the last word on the text.
    grid->OnGetFooterParams = [](vcl::TObject*, int, int Row, TColumnEh*, vcl::TFont*, gdi::TColor&, vcl::TAlignment&,
                                 vcl::TGridDrawState, std::string& Text) {
        if (Row == 1) Text = "x";
    };
    grid->OptimizeColsWidth({b});
    EXPECT_EQ(b->Width(), std::max(data, 4 + TextWidth(titleFont, "B")));
    grid->OnGetFooterParams = {};
    grid->SetFooterRowCount(0);

    // A multi-level title counts its leaf, not the whole path.
    b->Title()->SetCaption("A group caption of some width|x");
    c->Title()->SetCaption("A group caption of some width|y");
    grid->SetUseMultiTitle(true);
    grid->OptimizeColsWidth({b});
    EXPECT_EQ(b->Width(), std::max(data, 4 + TextWidth(titleFont, "x")));
    grid->SetUseMultiTitle(false);

    // A wrapped title (title lines set) is measured wrapped in its cell: its widest word, not its whole caption.
    b->Title()->SetCaption("Ordered quantity");
    b->SetWidth(60);
    grid->SetTitleLines(2);
    grid->OptimizeColsWidth({b});
    EXPECT_EQ(b->Width(), 4 + std::max(TextWidth(titleFont, "Ordered"), TextWidth(titleFont, "quantity")));
    grid->SetTitleLines(0);
    grid->OptimizeColsWidth({b});
    EXPECT_EQ(b->Width(), 4 + TextWidth(titleFont, "Ordered quantity")) << "one line without wrapping";

    // A vertical title asks for its text's height only.
    b->Title()->SetOrientation(tohVertical);
    grid->OptimizeColsWidth({b});
    EXPECT_EQ(b->Width(), std::max(data, 4 + grid->MeasureFont(titleFont).Height));
}

TEST_F(GridTest, OptimizedWidthsOfWrappedRecordTextsTakeTheirWidestWord) {
    OpenTable("txtData", "Wrap", "Note char(30)", {{"short words here"}, {"a considerable word"}});
    PlaceGrid(300, 200);
    TColumnEh* note = grid->Columns()->GetColumn(0);
    note->Title()->SetCaption("N");
    grid->OptimizeColsWidth({note});
    EXPECT_EQ(note->Width(), 4 + TextWidth(note->Font(), "a considerable word")) << "one-line rows: the whole text";
    note->SetWordWrap(true);
    grid->SetRowLines(2);
    grid->OptimizeColsWidth({note});
    EXPECT_EQ(note->Width(), 4 + TextWidth(note->Font(), "considerable"));
}

TEST_F(GridTest, MultiLevelTitlesTakeTheHeightTheirCaptionLevelsNeed) {
    OpenTable("txtData", "Multi", "A char(4), B char(4), C char(4)", {{"1", "2", "3"}});
    PlaceGrid(300, 200);
    grid->Columns()->GetColumn(0)->Title()->SetCaption("Numbers|First");
    grid->Columns()->GetColumn(1)->Title()->SetCaption("Numbers|Second");
    grid->Columns()->GetColumn(2)->Title()->SetCaption("Date");
    grid->SetUseMultiTitle(true);
    ASSERT_EQ(grid->LeafFieldArr().size(), 3u);
    THeadTreeNode* first = grid->LeafFieldArr()[0];
    THeadTreeNode* date = grid->LeafFieldArr()[2];
    ASSERT_NE(first->Host, nullptr);
    EXPECT_EQ(first->Host->Text, "Numbers");
    // One line of caption plus the margin per level: the group's band and its leaves' band; a caption without
    // levels spans both.
    const int line = first->Height - grid->VTitleMargin();
    EXPECT_EQ(line, grid->MeasureFont(grid->TitleFont()).Height);
    EXPECT_EQ(first->Host->Height, first->Height);
    EXPECT_EQ(date->Height, 2 * first->Height);
    EXPECT_EQ(grid->RowHeights(0), 2 * first->Height - 1) << "less one with raised 3D titles";
    // A caption too long for its column wraps onto more lines.
    grid->Columns()->GetColumn(2)->SetWidth(30);
    grid->Columns()->GetColumn(2)->Title()->SetCaption("Date of the draw");
    EXPECT_GT(grid->LeafFieldArr()[2]->Height, 2 * line + grid->VTitleMargin());
}

TEST_F(GridTest, ScalingAFormScalesTheTitleFontAndKeepsTheSumOfTheWidths) {
    OpenTable("txtData", "Scale", "A char(4), B char(4), C char(4)", {{"1", "2", "3"}});
    grid->SetParentFont(false);
    grid->TitleFont()->SetSize(8);
    const int widths[] = {51, 61, 71};
    for (int i = 0; i < 3; ++i) grid->Columns()->GetColumn(i)->SetWidth(widths[i]);
    grid->Columns()->GetColumn(1)->Title()->Font()->SetSize(12);
    grid->FooterFont()->SetSize(8);
    grid->Columns()->GetColumn(0)->Footer()->Font()->SetSize(12);
    grid->Columns()->GetColumn(2)->Footers()->Add()->Font()->SetSize(16);
    grid->Columns()->GetColumn(2)->Footers()->Add();
    grid->ChangeScale(120, 96);
    EXPECT_EQ(grid->TitleFont()->Size(), 10);
    EXPECT_EQ(grid->Columns()->GetColumn(1)->Title()->Font()->Size(), 15) << "a title font of its own scales too";
    EXPECT_EQ(grid->FooterFont()->Size(), 10);
    EXPECT_EQ(grid->Columns()->GetColumn(0)->Footer()->Font()->Size(), 15) << "a footer font of its own";
    EXPECT_EQ(grid->Columns()->GetColumn(2)->Footers()->GetFooter(0)->Font()->Size(), 20) << "an extra footer's";
    EXPECT_EQ(grid->Columns()->GetColumn(2)->Footers()->GetFooter(1)->Font()->Size(), 10)
        << "a footer without a font of its own follows the grid's footer font";
    EXPECT_FALSE(grid->Columns()->GetColumn(1)->Footer()->IsFontStored());
    int sum = 0;
    for (int i = 0; i < 3; ++i) sum += grid->Columns()->GetColumn(i)->Width();
    EXPECT_EQ(sum, gdi::MulDiv(51 + 61 + 71, 120, 96));
    EXPECT_EQ(grid->Columns()->GetColumn(0)->Width(), gdi::MulDiv(51, 120, 96));
}
