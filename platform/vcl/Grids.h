// The framework's base grid: TCustomGrid (a table of cells with fixed rows and columns, its own scrolling, keys and
// mouse, row and column sizing with a sizing line, column and row moving, timed scrolling while the mouse selects
// outside the cells, the wheel, and an in-place editor it hosts), TDrawGrid (a grid whose cells its OnDrawCell paints)
// and TInplaceEdit (the editor the grid shows over its current cell).
//
// Geometry. Columns and rows have a default size; a size set for one of them is kept apart (only sizes that differ
// from the default are stored), so a grid of ten million rows costs nothing until rows are sized, and every
// computation walks only the rows in view. Cell rectangles, MouseCoord and BoxRect count the grid lines
// (GridLineWidth, drawn after each cell when the options ask for lines). The fixed rows and columns never scroll;
// the first scrolled ones in view are TopRow and LeftCol.
//
// Right to left. A grid whose cells are mirrored (MirrorsCells: a draw grid under UseRightToLeftAlignment) lays its
// columns out from the right edge: the geometry above is computed left to right and each rectangle and client x is
// mirrored at the edge of the client area, so the first column, the fixed cells and their lines stand at the right,
// clicks, sizing and moving lines and the editor follow, Left and Right move the other way and the horizontal scroll
// bar runs from the right (its thumb at the right end while the first columns show). The data grid mirrors its own
// cells and so keeps the base grid's left-to-right geometry (BoxRect, CellRect, MouseCoord and the x its mouse
// handling passes on stay unmirrored); it tells the base grid only that its cells show mirrored (ShowsCellsMirrored).
// Two rules keep the two kinds apart: a point or rectangle given to the grid or asked of it is in the grid's geometry
// (mirrored by MirrorsCells), and whatever the base grid puts on the screen itself (the editor over its cell, the cells
// it invalidates, the pixels it scrolls, its own painting, the horizontal scroll bar, the sizing line and the move bar)
// goes from the left-to-right layout to the screen through ShownRect (mirrored by ShowsCellsMirrored).
//
// The scroll bars stand for the scrolled rows and columns. With more positions than a scroll bar's 16-bit thumb
// carries, the bar holds a scaled position (0..kGridScrollBarMax) and TopRow follows it proportionally.
//
// Not here: the data-aware grid (grid/), the cell texts of a string grid (no part of this system keeps one).
//
// Sources: Grids.cpp (geometry and painting), Grids_Input.cpp (keys, mouse, sizing and moving), Grids_Editor.cpp (the
// in-place editor).
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

#include <map>
#include <memory>

namespace vcl {

class TCustomGrid;

// A cell: X the column, Y the row.
struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
    TGridCoord TopLeft() const { return {Left, Top}; }
    TGridCoord BottomRight() const { return {Right, Bottom}; }
};

VCL_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
         goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor,
         goThumbTracking)
using TGridOptions = rtl::TSet<TGridOption>;
VCL_ENUM(TGridState, gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving)
VCL_ENUM(TGridDrawStateFlag, gdSelected, gdFocused, gdFixed)
using TGridDrawState = rtl::TSet<TGridDrawStateFlag>;
VCL_ENUM(TGridScrollDirection, sdLeft, sdRight, sdUp, sdDown)
using TGridScrollDirections = rtl::TSet<TGridScrollDirection>;

// Where one axis of the grid stands on the screen: the fixed cells, the first scrolled cell in view, how far the
// cells reach and which is the last one wholly in view.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0; // the grid line after each cell (0 without lines)
    int FixedBoundary = 0;      // where the fixed cells end
    int GridBoundary = 0;       // where the last cell in view ends (at most GridExtent)
    int GridExtent = 0;         // the client width or height
    int LastFullVisibleCell = 0;
    int FullVisBoundary = 0; // where the last whole cell in view ends
    int FixedCellCount = 0;
    int FirstGridCell = 0; // LeftCol or TopRow
    int GridCellCount = 0; // ColCount or RowCount
    const TCustomGrid* Grid = nullptr;
    bool Horizontal = true;
    // The width of a column (or height of a row).
    int GetExtent(int Index) const;
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

// The highest position of a scroll bar that stands for more rows than its thumb can carry.
inline constexpr int kGridScrollBarMax = 32767;

// The widest column, tallest row and thickest grid line a grid keeps: far beyond any screen, yet sums of cells in view
// stay within an int. A size set beyond it (a stored width near the integer limits) is held to it; a size below -1
// (-1: a hidden column whose line is drawn) is held to -1.
inline constexpr int kGridMaxCellExtent = 32767;

class EInvalidGridOperation : public rtl::Exception {
    using rtl::Exception::Exception;
};

namespace msg {
inline constexpr const char* SGridTooLarge = "Grid too large for operation";
inline constexpr const char* SFixedColTooBig = "Fixed column count must be less than column count";
inline constexpr const char* SFixedRowTooBig = "Fixed row count must be less than row count";
inline constexpr const char* SIndexOutOfRange = "Grid index out of range";
} // namespace msg

using TDrawCellEvent = TEvent<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = TEvent<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TMovedEvent = TEvent<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TGetEditEvent = TEvent<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent = TEvent<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;

// ---- the in-place editor -------------------------------------------------------------------------------------------

// The editor a grid shows over its current cell: a borderless multi-line masked edit (so its text can sit in a
// formatting rectangle that leaves the cell's grid lines alone, and takes the edit mask the grid gives the cell) that
// hands the grid the keys it does not use itself: the arrows leave the editor when the caret is at that end of the text
// (or all of it is selected), Tab, Enter and Escape go to the grid, Page Up/Down and Ctrl+Home/End move in the grid.
// Its text is the grid's GetEditText for the cell; each change goes back through SetEditText. The grid owns it and
// shows, moves and hides it.
class TInplaceEdit : public TCustomMaskEdit {
    VCL_CLASS(TInplaceEdit, TCustomMaskEdit)
public:
    explicit TInplaceEdit(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TCustomGrid* Grid() const { return grid_; }
    // Takes the cell's edit mask, text, limit and read-only state from the grid.
    virtual void UpdateContents();
    // Places the editor on the grid's current cell and shows it (with the focus when the grid has it).
    void Move(const TRect& Loc);
    void UpdateLoc(const TRect& Loc);
    void Hide();
    void Invalidate() override;
    void SetFocus() override;
    // The editor is on the screen (the object is visible and so is its window).
    bool Visible() const;
    void Deselect();
    // The editor's text position stays after a change of the cell (the caret goes to the end).
    virtual void BoundsChanged();

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    void DblClick() override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void WndProc(TMessage& Message) override;
    void Change() override;
    bool EditCanModify();
    void WMGetDlgCode(TMessage& Message);
    void WMPaste(TMessage& Message);
    void WMCut(TMessage& Message);
    void WMClear(TMessage& Message);

private:
    friend class TCustomGrid;
    bool IsWindowVisibleOrNone();
    void InplaceEdit_SendToGrid(uint16_t& Key, TShiftState Shift);
    TCustomGrid* grid_ = nullptr;
    int64_t clickTime_ = -1; // when the grid's press opened the editor (-1: none pending)
};

// ---- the grid -------------------------------------------------------------------------------------------------------

class TCustomGrid : public TCustomControl {
    VCL_CLASS(TCustomGrid, TCustomControl)
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;
    static void DescribeClass(TClassBuilder& p);

    // ---- geometry ----
    int ColCount() const { return colCount_; }
    void SetColCount(int Value);
    // Setting moves the current cell (and the selection) inside first.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int Value);
    // EInvalidGridOperation when negative or not below ColCount (RowCount).
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int Value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int Value);
    // Sizes and the line width are held to the range of kGridMaxCellExtent.
    int DefaultColWidth() const { return defaultColWidth_; }
    // Resets every column to the new width.
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Resets every row to the new height.
    void SetDefaultRowHeight(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    bool TabStops(int Index) const;
    void SetTabStops(int Index, bool Value);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int Value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool Value) { defaultDrawing_ = Value; }
    TGridOptions Options() const { return options_; }
    virtual void SetOptions(TGridOptions Value);

    // ---- the current cell, the selection and the view ----
    int Col() const { return current_.X; }
    void SetCol(int Value);
    int Row() const { return current_.Y; }
    void SetRow(int Value);
    int LeftCol() const { return topLeft_.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return topLeft_.Y; }
    void SetTopRow(int Value);
    // The scrolled columns (rows) wholly in view.
    int VisibleColCount();
    int VisibleRowCount();
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    TGridState GridState() const { return gridState_; }
    // Where the cells end (at most the client size).
    int GridWidth();
    int GridHeight();

    // ---- the editor ----
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool Value);
    TInplaceEdit* InplaceEditor() const { return inplaceEdit_; }

    // ---- cells and points ----
    // The rectangle of a block of cells in client coordinates (what of it is in view); empty when none of it is.
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom);
    // Where a rectangle of the left-to-right layout shows in the client area: mirrored at its edges when the cells
    // show mirrored (ShowsCellsMirrored), else itself. The one way from the layout to the screen.
    TRect ShownRect(const TRect& R);
    TRect CellRect(int ACol, int ARow) { return BoxRect(ACol, ARow, ACol, ARow); }
    // The cell at a client point; (-1, -1) outside the cells.
    TGridCoord MouseCoord(int X, int Y);
    void MouseToCell(int X, int Y, int& ACol, int& ARow);

    // ---- drawing information ----
    void CalcDrawInfo(TGridDrawInfo& DrawInfo);
    // The fixed part only (boundaries from the fixed cells and the first cells in view).
    void CalcFixedInfo(TGridDrawInfo& DrawInfo);
    void CalcDrawInfoXY(TGridDrawInfo& DrawInfo, int UseWidth, int UseHeight);

    // ---- repainting ----
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid() { Invalidate(); }
    // Takes the cell's text again into a shown editor and places it.
    virtual void InvalidateEditor();

    // ---- moving ----
    // Makes (ACol, ARow) current (through SelectCell); MoveAnchor also collapses the selection onto it; Show
    // scrolls it into view.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    // Moves column (row) FromIndex to ToIndex with its width (height) and tab stop.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    void DeleteColumn(int ACol);
    void DeleteRow(int ARow);

    virtual void ShowEditor();
    virtual void HideEditor();

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnTopLeftChanged;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;

    static void Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names);

protected:
    // ---- what descendants change ----
    virtual void DrawCell(int /*ACol*/, int /*ARow*/, TRect /*ARect*/, TGridDrawState /*AState*/) {}
    void Paint() override;
    virtual bool SelectCell(int ACol, int ARow);
    virtual void TopLeftChanged();
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void SizeChanged(int /*OldColCount*/, int /*OldRowCount*/) {}
    // Scrolls one cell the ways asked while the mouse selects outside the cells.
    virtual void TimedScroll(TGridScrollDirections Direction);
    // The sizing state a press at (X, Y) would start: gsColSizing or gsRowSizing on a grid line of the fixed cells
    // (with the options that allow it), else gsNormal.
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                 TGridDrawInfo& FixedInfo);
    virtual bool BeginColumnDrag(int& /*Origin*/, int& /*Destination*/, TPoint /*MousePt*/) { return true; }
    virtual bool EndColumnDrag(int& /*Origin*/, int& /*Destination*/, TPoint /*MousePt*/) { return true; }
    virtual bool BeginRowDrag(int& /*Origin*/, int& /*Destination*/, TPoint /*MousePt*/) { return true; }
    virtual bool EndRowDrag(int& /*Origin*/, int& /*Destination*/, TPoint /*MousePt*/) { return true; }
    // Scales the default and set sizes by M / D.
    virtual void ChangeScale(int M, int D);
    // The grid's geometry runs from the right edge (see the top of this file); the base grid's is never mirrored.
    virtual bool MirrorsCells() const { return false; }
    // The cells show from the right edge: those of a grid whose geometry is mirrored, and those of a descendant that
    // keeps the left-to-right geometry and mirrors its own painting (the data grid).
    virtual bool ShowsCellsMirrored() const { return MirrorsCells(); }
    // A rectangle (a client x) of the left-to-right layout in the grid's geometry, and back: itself unless the
    // geometry is mirrored.
    TRect MirrorRect(const TRect& R);
    int MirrorX(int X);
    // A client x of the screen in the left-to-right layout, and back: itself unless the cells show mirrored.
    int ShownX(int X);

    // ---- the editor's side ----
    virtual TInplaceEdit* CreateEditor();
    virtual bool CanEditShow();
    virtual bool CanEditAcceptKey(char32_t /*Key*/) { return true; }
    virtual bool CanEditModify() { return options_.Contains(goEditing); }
    virtual bool CanGridAcceptKey(uint16_t /*Key*/, TShiftState /*Shift*/) { return true; }
    virtual std::string GetEditText(int /*ACol*/, int /*ARow*/) { return {}; }
    virtual void SetEditText(int /*ACol*/, int /*ARow*/, const std::string& /*Value*/) {}
    virtual std::string GetEditMask(int /*ACol*/, int /*ARow*/) { return {}; }
    virtual int GetEditLimit() { return 0; }
    void UpdateEdit();
    void UpdateText();
    // The grid has the focus, or its form's active control is the grid (or its editor).
    bool IsActiveControl();

    // ---- keys and mouse ----
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void DoExit() override;

    // ---- the window ----
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WMGetDlgCode(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMHScroll(TMessage& Message);
    void WMVScroll(TMessage& Message);
    void WMTimer(TMessage& Message);
    void WMSetCursor(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMCancelMode(TMessage& Message);
    void WMCommand(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMChar(TMessage& Message);
    void CMCancelMode(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMShowingChanged(TMessage& Message);

    // The view moved: the changed cells are scrolled with the window's pixels and the rest invalidated.
    void ScrollData(int DX, int DY);
    void UpdateScrollRange();
    void UpdateScrollPos();
    // Draws (or removes: it is inverted) the sizing line at the current sizing position.
    void DrawSizingLine(const TGridDrawInfo& DrawInfo);
    void DrawMove();
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void ClampInView(TGridCoord Coord);
    TGridCoord CalcMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& DrawInfo);
    void MoveAnchor(TGridCoord NewAnchor);
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveTopLeft(int ALeft, int ATop);
    // The state of a press or move: kept while the mouse is down.
    TGridState gridState_ = gsNormal;
    int sizingIndex_ = 0;
    int sizingPos_ = 0;
    int sizingOfs_ = 0;
    int moveIndex_ = 0;
    int movePos_ = 0;
    TPoint hitTest_;
    bool canEditModify_ = false;

private:
    friend struct TGridAxisDrawInfo;
    friend class TInplaceEdit;
    // One axis's sizes: the default and the sizes that differ from it.
    struct GridAxis {
        int count = 0;
        int defaultSize = 0;
        std::map<int, int> sizes;
        std::map<int, bool> noTabStops;
        int Size(int index) const;
        void SetSize(int index, int value);
        void Resize(int newCount);
        void Move(int from, int to);
        void Delete(int index);
        // The sum of the sizes of [first, last), walking only the sizes set.
        int64_t Span(int first, int last) const;
    };
    void ChangeSize(int NewColCount, int NewRowCount);
    void Grid_CalcAxis(TGridAxisDrawInfo& axis, int useExtent);
    void Grid_InvalidateRect(const TGridRect& rect);
    // BoxRect in the left-to-right layout, whatever the mirroring; false (and an empty R) when none of it is in view.
    bool Grid_LayoutBox(int left, int top, int right, int bottom, TRect& r);
    // Where a block of cells shows on the screen (empty when it is out of view); the current cell's is the editor's.
    TRect Grid_ShownBox(const TGridRect& box);
    TRect Grid_ShownEditorRect();
    static int64_t Grid_ScrollPixels(const GridAxis& axis, int first, int delta, int lineWidth);
    void Grid_SelectionMoved(const TGridRect& old);
    void Grid_HideEdit();
    void Grid_UpdateScrollBar(int bar, int64_t pos, int64_t max, int64_t page);
    int Grid_ScrollPosToCell(int bar, int pos);
    void Grid_ModifyScrollBar(int bar, int code, int pos);
    void Grid_StartMove(int X, int Y);
    void Grid_StartSizing(int X, int Y);
    void Grid_DrawFixedEdge(TCanvas* c, const TRect& r);

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    GridAxis cols_;
    GridAxis rows_;
    int gridLineWidth_ = 1;
    TColor fixedColor_ = gdi::clBtnFace;
    TBorderStyle borderStyle_ = bsSingle;
    TScrollStyle scrollBars_ = ssBoth;
    bool defaultDrawing_ = true;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TGridCoord current_{1, 1};
    TGridCoord anchor_{1, 1};
    TGridCoord topLeft_{1, 1};
    bool editorMode_ = false;
    TInplaceEdit* inplaceEdit_ = nullptr;
    int inplaceCol_ = -1;
    int inplaceRow_ = -1;
    bool timerActive_ = false;
    bool sizingLineShown_ = false;
    bool moveShown_ = false;
};

// A grid whose cells OnDrawCell paints (after the default fill when DefaultDrawing), whose editor reads and writes
// through OnGetEditText, OnSetEditText and OnGetEditMask.
class TDrawGrid : public TCustomGrid {
    VCL_CLASS(TDrawGrid, TCustomGrid)
public:
    using TCustomGrid::TCustomGrid;
    static void DescribeClass(TClassBuilder& p);

    TGetEditEvent OnGetEditMask;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;

protected:
    // Mirrored under UseRightToLeftAlignment.
    bool MirrorsCells() const override { return UseRightToLeftAlignment(); }
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    std::string GetEditMask(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
};

} // namespace vcl
