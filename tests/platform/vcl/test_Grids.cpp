// The base grid through a draw grid on the headless window layer: cell geometry, moving with keys and the mouse,
// selecting, sizing and moving columns with their lines, timed scrolling, the wheel and the scroll bars of a grid of
// ten million rows, the in-place editor shown, fed and hidden, and the pixels of a grid with an open editor.
#include "StdCtrlsTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Grids.h"
#include "platform/wm/ScrollBar.h"

#include <functional>
#include <map>

namespace ctltest {
namespace {

// 10 columns of 30 and 20 rows of 10 (lines of 1), one fixed row and column, in a 200 x 100 client area.
constexpr std::string_view kGrid = R"(object Root: TTestRoot
  Width = 260
  Height = 160
  Font.Name = 'Test Box'
  object Grid: TDrawGrid
    Left = 10
    Top = 10
    Width = 200
    Height = 100
    BorderStyle = bsNone
    ScrollBars = ssNone
    ColCount = 10
    RowCount = 20
    DefaultColWidth = 30
    DefaultRowHeight = 10
  end
  object Other: TEdit
    Left = 10
    Top = 120
    Width = 60
    Height = 20
  end
end
)";

class GridsTest : public StdCtrlsTest {
protected:
    GridsTest() { RegisterClasses<TDrawGrid>(); }
    // The form outlives this fixture's members (the base frees it): its handlers must not reach them then.
    ~GridsTest() override {
        if (!grid) return;
        grid->OnGetEditText = nullptr;
        grid->OnSetEditText = nullptr;
        grid->OnGetEditMask = nullptr;
        grid->OnDrawCell = nullptr;
    }

    TDrawGrid* ShowGrid(std::string_view description = kGrid) {
        Show(description);
        grid = Find<TDrawGrid>("Grid");
        grid->OnGetEditText = [this](TObject*, int c, int r, std::string& v) { v = cells[{c, r}]; };
        grid->OnSetEditText = [this](TObject*, int c, int r, const std::string& v) { cells[{c, r}] = v; };
        grid->OnDrawCell = [this](TObject*, int c, int r, TRect rect, TGridDrawState) {
            auto it = cells.find({c, r});
            if (it != cells.end()) grid->Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 1, it->second);
        };
        return grid;
    }
    HWND hwnd() { return grid->Handle(); }
    // The client point in the middle of a cell.
    TPoint Mid(int col, int row) {
        const TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void Click(int col, int row) { input.click(hwnd(), Mid(col, row)); }
    TGridCoord Current() const { return {grid->Col(), grid->Row()}; }
    // The grid's client area as the screen shows it.
    std::vector<gdi::COLORREF> Shown() {
        const TPoint g = grid->ClientOrigin(), r = root()->ClientOrigin();
        std::vector<gdi::COLORREF> px;
        for (int y = 0; y < grid->ClientHeight(); ++y)
            for (int x = 0; x < grid->ClientWidth(); ++x)
                px.push_back(surface()->GetPixel(g.X - r.X + x, g.Y - r.Y + y));
        return px;
    }

    TDrawGrid* grid = nullptr;
    std::map<std::pair<int, int>, std::string> cells;
    std::map<int, std::string> masks; // by row
};

TEST_F(GridsTest, CellRectanglesAndPointsCountTheLinesAndTheSizesSet) {
    ShowGrid();
    grid->SetColWidths(2, 50);
    struct Case {
        int col, row;
        TRect rect;
    };
    const Case rects[] = {
        {0, 0, gdi::Rect(0, 0, 30, 10)},
        {1, 1, gdi::Rect(31, 11, 61, 21)},
        {2, 1, gdi::Rect(62, 11, 112, 21)},
        {3, 2, gdi::Rect(113, 22, 143, 32)},
        // The last column in view is cut by the window; a column beyond it has no rectangle.
        {5, 1, gdi::Rect(175, 11, 200, 21)},
        {6, 1, TRect{}},
    };
    for (const Case& c : rects) EXPECT_EQ(grid->CellRect(c.col, c.row), c.rect) << c.col << "," << c.row;
    EXPECT_EQ(grid->BoxRect(1, 1, 2, 2), gdi::Rect(31, 11, 112, 32));
    struct Point {
        int x, y;
        TGridCoord cell;
    };
    const Point points[] = {
        {0, 0, {0, 0}},    {30, 9, {0, 0}}, // the line after a cell belongs to it
        {31, 11, {1, 1}},  {111, 15, {2, 1}},   {112, 15, {2, 1}},
        {113, 15, {3, 1}}, {250, 15, {-1, -1}}, // beyond the cells
    };
    for (const Point& p : points) EXPECT_EQ(grid->MouseCoord(p.x, p.y), p.cell) << p.x << "," << p.y;
    EXPECT_EQ(grid->VisibleColCount(), 4);
    EXPECT_EQ(grid->VisibleRowCount(), 8);
    // Scrolled, the fixed column stays and the first scrolled column in view follows it.
    grid->SetLeftCol(4);
    EXPECT_EQ(grid->CellRect(4, 1), gdi::Rect(31, 11, 61, 21));
    EXPECT_EQ(grid->CellRect(2, 1), TRect{});
    EXPECT_EQ(grid->MouseCoord(40, 15), (TGridCoord{4, 1}));
}

TEST_F(GridsTest, FixedCountsAndIndexesOutsideTheGridRaise) {
    ShowGrid();
    EXPECT_THROW(grid->SetFixedCols(-1), EInvalidGridOperation);
    EXPECT_THROW(grid->SetFixedCols(10), EInvalidGridOperation);
    EXPECT_THROW(grid->SetFixedRows(20), EInvalidGridOperation);
    EXPECT_THROW(grid->SetColWidths(10, 5), EInvalidGridOperation);
    EXPECT_THROW(grid->MoveColRow(10, 1, true, true), EInvalidGridOperation);
    EXPECT_EQ(grid->FixedCols(), 1);
    // Fewer rows bring the current cell inside first.
    grid->SetRow(15);
    grid->SetRowCount(10);
    EXPECT_EQ(grid->Row(), 9);
    // A new default height resets every row.
    grid->SetRowHeights(3, 25);
    grid->SetDefaultRowHeight(12);
    EXPECT_EQ(grid->RowHeights(3), 12);
}

TEST_F(GridsTest, KeysMoveTheCurrentCellAndScrollItIntoView) {
    ShowGrid();
    grid->SetTabStops(3, false);
    grid->SetOptions(grid->Options() + goTabs);
    Click(1, 1);
    struct Step {
        const char* what;
        std::vector<wm::BYTE> keys; // a chord
        TGridCoord current;
        int topRow, leftCol;
    };
    const Step steps[] = {
        {"down", {wm::VK_DOWN}, {1, 2}, 1, 1},
        {"right", {wm::VK_RIGHT}, {2, 2}, 1, 1},
        {"tab skips a column without a tab stop", {wm::VK_TAB}, {4, 2}, 1, 1},
        {"shift tab back", {wm::VK_SHIFT, wm::VK_TAB}, {2, 2}, 1, 1},
        {"end: the last column, scrolled into view", {wm::VK_END}, {9, 2}, 1, 5},
        {"home", {wm::VK_HOME}, {1, 2}, 1, 1},
        {"page down: a page of rows", {wm::VK_NEXT}, {1, 10}, 9, 1},
        {"ctrl end: the last cell", {wm::VK_CONTROL, wm::VK_END}, {9, 19}, 12, 5},
        {"up stays in view", {wm::VK_UP}, {9, 18}, 12, 5},
        {"ctrl home: the first cell", {wm::VK_CONTROL, wm::VK_HOME}, {1, 1}, 1, 1},
        {"up at the top stays", {wm::VK_UP}, {1, 1}, 1, 1},
    };
    for (const Step& s : steps) {
        if (s.keys.size() == 1)
            input.tap(s.keys[0]);
        else
            input.chord({s.keys[0], s.keys[1]});
        EXPECT_EQ(Current(), s.current) << s.what;
        EXPECT_EQ(grid->TopRow(), s.topRow) << s.what;
        EXPECT_EQ(grid->LeftCol(), s.leftCol) << s.what;
    }
}

TEST_F(GridsTest, ShiftAndTheMouseStretchTheSelectionAndSelectCellCanRefuse) {
    ShowGrid();
    Click(2, 2);
    input.keyDown(wm::VK_SHIFT);
    input.tap(wm::VK_DOWN);
    input.tap(wm::VK_RIGHT);
    input.keyUp(wm::VK_SHIFT);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 3}));
    // A drag from (1, 1) to (3, 4) selects the block; the current cell stays where the press was.
    const TPoint from = input.screenPoint(hwnd(), Mid(1, 1)), to = input.screenPoint(hwnd(), Mid(3, 4));
    input.drag(from, to, 3);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 4}));
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    // A cell OnSelectCell refuses is not entered.
    grid->OnSelectCell = [](TObject*, int c, int, bool& can) { can = c != 2; };
    Click(2, 5);
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    Click(3, 5);
    EXPECT_EQ(Current(), (TGridCoord{3, 5}));
}

TEST_F(GridsTest, RowSelectKeepsWholeRows) {
    ShowGrid();
    grid->SetOptions(grid->Options() + goRowSelect);
    Click(3, 4);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 4, 9, 4}));
    input.tap(wm::VK_RIGHT); // scrolls sideways instead of moving
    EXPECT_EQ(grid->LeftCol(), 2);
    EXPECT_EQ(grid->Row(), 4);
}

TEST_F(GridsTest, DraggingAFixedLineSizesTheColumnOrRowBeforeIt) {
    ShowGrid();
    grid->SetOptions(grid->Options() + goColSizing + goRowSizing);
    struct Case {
        const char* what;
        TPoint from; // client point
        int dx, dy;
        int col2, row3;
    };
    const Case cases[] = {
        // Column 2 ends at x = 92 (its line), in the title row.
        {"wider", {92, 5}, 15, 0, 45, 10},
        // Column 2 now ends at x = 107: a press one pixel left of the line keeps that pixel's offset.
        {"narrower, from a point beside the line", {106, 5}, -30, 0, 15, 10},
        // Row 3 ends at y = 43 in the fixed column.
        {"a row", {15, 43}, 0, 6, 15, 16},
        // Sizing to nothing keeps the old size.
        {"not below two pixels", {77, 5}, -60, 0, 15, 16},
    };
    for (const Case& c : cases) {
        const TPoint from = input.screenPoint(hwnd(), c.from);
        input.drag(from, {from.X + c.dx, from.Y + c.dy}, 3);
        EXPECT_EQ(grid->ColWidths(2), c.col2) << c.what;
        EXPECT_EQ(grid->RowHeights(3), c.row3) << c.what;
        EXPECT_EQ(grid->GridState(), gsNormal) << c.what;
    }
}

// A row or column repaints up to the partly shown cell after the last whole one, and up to the last cell when all
// of them fit.
TEST_F(GridsTest, InvalidatingARowOrAColumnReachesItsLastCell) {
    ShowGrid();
    app.pump();
    struct Case {
        const char* what;
        int cols, rows;
        bool row; // InvalidateRow(2), else InvalidateCol(2)
        TRect expected;
    };
    // 31 pixels a column and 11 a row with their lines; 200 x 100 shows six whole columns and nine whole rows.
    const Case cases[] = {
        {"row, columns beyond the edge", 10, 20, true, {0, 22, 200, 32}},
        {"column, rows beyond the edge", 10, 20, false, {62, 0, 92, 100}},
        {"row, every column shown", 3, 20, true, {0, 22, 92, 32}},
        {"column, every row shown", 10, 4, false, {62, 0, 92, 43}},
    };
    for (const Case& c : cases) {
        grid->SetColCount(c.cols);
        grid->SetRowCount(c.rows);
        app.pump();
        if (c.row)
            grid->InvalidateRow(2);
        else
            grid->InvalidateCol(2);
        TRect update{};
        EXPECT_TRUE(wm::GetUpdateRect(hwnd(), &update, false)) << c.what;
        EXPECT_EQ(update, c.expected) << c.what;
        app.pump();
    }
}

TEST_F(GridsTest, TheSizingLineIsInvertedWhileDraggingAndGoesAtTheEnd) {
    ShowGrid();
    grid->SetOptions(grid->Options() + goColSizing);
    app.pump();
    gdi::Bitmap* s = surface();
    // The grid sits at (10, 10) of the root; a row cell's pixel at x = 120 + 10.
    const gdi::COLORREF before = s->GetPixel(130, 10 + 50);
    input.moveTo(hwnd(), {92, 5});
    input.press();
    input.moveTo(hwnd(), {120, 5});
    EXPECT_EQ(grid->GridState(), gsColSizing);
    bool changed = false;
    for (int y = 50; y < 53; ++y) changed |= s->GetPixel(130, 10 + y) != before;
    EXPECT_TRUE(changed);
    // Escape cancels: the line goes and the width stays.
    input.tap(wm::VK_ESCAPE);
    EXPECT_EQ(grid->GridState(), gsNormal);
    input.release();
    app.pump();
    EXPECT_EQ(grid->ColWidths(2), 30);
    EXPECT_EQ(s->GetPixel(130, 60), before);
}

TEST_F(GridsTest, DraggingATitleMovesItsColumnWithItsWidth) {
    ShowGrid();
    grid->SetOptions(grid->Options() + goColMoving);
    grid->SetColWidths(1, 20);
    Lines moved;
    grid->OnColumnMoved = [&](TObject*, int from, int to) {
        moved.push_back(std::to_string(from) + "->" + std::to_string(to));
    };
    Click(1, 3);
    const TPoint from = input.screenPoint(hwnd(), Mid(1, 0)), to = input.screenPoint(hwnd(), Mid(3, 0));
    input.drag(from, to, 4);
    EXPECT_EQ(moved, Lines{"1->3"});
    EXPECT_EQ(grid->ColWidths(3), 20);
    EXPECT_EQ(grid->ColWidths(1), 30);
    // The current cell went with its column.
    EXPECT_EQ(Current(), (TGridCoord{3, 3}));
}

TEST_F(GridsTest, MovingAColumnPastTheEdgeScrollsOnTheTimer) {
    ShowGrid();
    grid->SetOptions(grid->Options() + goColMoving);
    Lines moved;
    grid->OnColumnMoved = [&](TObject*, int from, int to) {
        moved.push_back(std::to_string(from) + "->" + std::to_string(to));
    };
    input.moveTo(hwnd(), Mid(2, 0));
    input.press();
    input.moveTo(hwnd(), {230, 5}); // right of the grid
    app.advance(300);
    EXPECT_GT(grid->LeftCol(), 1);
    input.release();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(moved[0], "2->2");
    EXPECT_EQ(grid->GridState(), gsNormal);
}

TEST_F(GridsTest, SelectingBelowTheCellsScrollsOnTheTimer) {
    ShowGrid();
    input.moveTo(hwnd(), Mid(1, 7));
    input.press();
    input.moveTo(hwnd(), {40, 150}); // below the grid
    app.advance(60 * 5);
    input.release();
    EXPECT_GT(grid->TopRow(), 1);
    EXPECT_EQ(grid->Selection().Top, 7);
    EXPECT_GT(grid->Selection().Bottom, 8);
    // Once released, no tick moves it any more.
    const int top = grid->TopRow();
    app.advance(300);
    EXPECT_EQ(grid->TopRow(), top);
}

TEST_F(GridsTest, TenMillionRowsScrollWithoutWalkingThemAll) {
    ShowGrid(R"(object Root: TTestRoot
  Width = 260
  Height = 160
  Font.Name = 'Test Box'
  object Grid: TDrawGrid
    Left = 10
    Top = 10
    Width = 200
    Height = 100
    BorderStyle = bsNone
    ScrollBars = ssVertical
    ColCount = 3
    RowCount = 10000000
    DefaultColWidth = 30
    DefaultRowHeight = 10
  end
end
)");
    Click(1, 1);
    input.chord({wm::VK_CONTROL, wm::VK_END});
    EXPECT_EQ(grid->Row(), 9'999'999);
    EXPECT_EQ(grid->TopRow(), 9'999'999 - grid->VisibleRowCount() + 1);
    // The bar holds a share of the rows: at the end, its end.
    wm::SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = wm::SIF_ALL;
    ASSERT_TRUE(wm::GetScrollInfo(hwnd(), wm::SB_VERT, &si));
    EXPECT_EQ(si.nMax, kGridScrollBarMax);
    EXPECT_EQ(si.nPos, kGridScrollBarMax);
    // The thumb dropped in the middle shows the middle rows.
    wm::SendMessage(hwnd(), wm::WM_VSCROLL, wm::MAKEWPARAM(wm::SB_THUMBPOSITION, kGridScrollBarMax / 2), 0);
    EXPECT_NEAR(grid->TopRow(), 5'000'000, 1'000);
    // A click on the shaft below the thumb pages down.
    const int top = grid->TopRow();
    TRect w;
    wm::GetWindowRect(hwnd(), &w);
    input.moveTo({w.Right - 3, w.Bottom - 20});
    input.press();
    input.release();
    EXPECT_EQ(grid->TopRow(), top + grid->VisibleRowCount());
    // The wheel moves the current row; the view follows it.
    input.chord({wm::VK_CONTROL, wm::VK_HOME});
    input.moveTo(hwnd(), Mid(1, 2));
    input.wheel(-120 * 3);
    EXPECT_EQ(grid->Row(), 4);
    input.wheel(120);
    EXPECT_EQ(grid->Row(), 3);
    // Sized rows far down cost nothing in between.
    grid->SetRowHeights(9'000'000, 30);
    grid->SetTopRow(8'999'999);
    EXPECT_EQ(grid->CellRect(1, 9'000'000).Height(), 30);
}

TEST_F(GridsTest, TheEditorOpensOnACellTakesTypingAndWritesBackWhenItCloses) {
    ShowGrid();
    grid->SetOptions(grid->Options() + goEditing);
    cells[std::pair(2, 2)] = "ab";
    Click(2, 2);
    ASSERT_FALSE(grid->EditorMode());
    // A typed character opens the editor on the cell's text, all selected, so the character replaces it.
    input.type("7");
    ASSERT_TRUE(grid->EditorMode());
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(editor->BoundsRect(), grid->CellRect(2, 2));
    EXPECT_EQ(wm::GetFocus(), editor->Handle());
    EXPECT_EQ(editor->Text(), "7");
    EXPECT_EQ(cells[std::pair(2, 2)], "7");
    // Its text sits two pixels in from the cell's left and top.
    TRect format;
    wm::SendMessage(editor->Handle(), wm::EM_GETRECT, 0, reinterpret_cast<wm::LPARAM>(&format));
    EXPECT_EQ(format, gdi::Rect(2, 2, editor->Width() - 2, editor->Height()));
    // Enter closes it and the grid has the focus again.
    input.type("8\n");
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(wm::GetFocus(), hwnd());
    EXPECT_EQ(cells[std::pair(2, 2)], "78");
    // F2 opens it with the caret at the end; Down leaves the cell and closes it.
    input.tap(wm::VK_F2);
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(editor->SelLength(), 0);
    input.type("9");
    input.tap(wm::VK_DOWN);
    EXPECT_EQ(Current(), (TGridCoord{2, 3}));
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(cells[std::pair(2, 2)], "789");
    // A click on the current cell opens it; leaving the grid closes it.
    Click(2, 3);
    EXPECT_TRUE(editor->Visible());
    Find<TEdit>("Other")->SetFocus();
    app.pump();
    EXPECT_FALSE(editor->Visible());
}

TEST_F(GridsTest, AnEditorAlwaysShownFollowsTheCellAndLeavesItAtTheTextsEnds) {
    ShowGrid();
    cells[{1, 1}] = "xy";
    cells[{2, 1}] = "z";
    grid->SetOptions(grid->Options() + goEditing + goAlwaysShowEditor);
    // The editor stands on the current cell: a click there goes to it.
    Click(1, 1);
    EXPECT_EQ(wm::GetFocus(), grid->InplaceEditor()->Handle());
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Visible());
    // The whole text is selected: Right leaves the cell at once; then the caret walks to the end first.
    input.tap(wm::VK_RIGHT);
    EXPECT_EQ(Current(), (TGridCoord{2, 1}));
    EXPECT_EQ(editor->Text(), "z");
    EXPECT_EQ(editor->BoundsRect(), grid->CellRect(2, 1));
    input.tap(wm::VK_LEFT); // all selected: leaves
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    input.tap(wm::VK_F2); // caret at the end
    EXPECT_EQ(editor->Text(), "xy");
    EXPECT_EQ(editor->SelStart(), 2);
    EXPECT_EQ(editor->SelLength(), 0);
    input.tap(wm::VK_LEFT);
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    input.tap(wm::VK_RIGHT);
    input.tap(wm::VK_RIGHT); // at the end: leaves
    EXPECT_EQ(Current(), (TGridCoord{2, 1}));
    // Scrolled out of view, the editor goes; back in view it returns.
    grid->SetTopRow(10);
    EXPECT_FALSE(editor->Visible());
}

TEST_F(GridsTest, AnEditMaskFromTheGridShapesWhatTheEditorTakes) {
    ShowGrid();
    grid->SetOptions(grid->Options() + goEditing);
    struct Case {
        const char* mask;
        const char* typed;
        const char* shown;  // the editor's text with literals and blanks
        const char* stored; // what the cell gets back
    };
    const Case cases[] = {
        {"00-00;1;_", "1a23x4", "12-34", "12-34"}, // letters refused, the literal stepped over
        {"00-00;0;_", "1234", "12-34", "1234"},    // literals left out of the stored text
        {">LL;1;_", "ab1", "AB", "AB"},
        {"", "a-1x", "a-1x", "a-1x"}, // no mask: a plain edit
    };
    grid->OnGetEditMask = [this](TObject*, int, int r, std::string& v) { v = masks[r]; };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        masks[i + 1] = c.mask;
        Click(2, i + 1);
        input.type(c.typed);
        TInplaceEdit* editor = grid->InplaceEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EditMask(), c.mask) << c.mask;
        EXPECT_EQ(editor->EditText(), c.shown) << c.mask;
        input.type("\n");
        EXPECT_EQ(cells[std::pair(2, i + 1)], c.stored) << c.mask;
    }
    // An editor that held another cell's text opens on a masked cell with that cell's own text: taking the new
    // mask is no edit of the cell.
    masks[5] = "00-00;1;_";
    cells[std::pair(2, 5)] = "7";
    Click(2, 5);
    input.tap(wm::VK_F2);
    EXPECT_EQ(grid->InplaceEditor()->EditText(), "7_-__");
    EXPECT_EQ(grid->InplaceEditor()->Text(), "7 -  ");
}

TEST_F(GridsTest, ScrollingMovesThePixelsDrawnAndShowsWhatAFullRepaintShows) {
    ShowGrid();
    grid->SetRowHeights(4, 17);
    grid->SetColWidths(3, 44);
    for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = 0; r < grid->RowCount(); ++r) cells[{c, r}] = std::to_string(c) + "/" + std::to_string(r);
    std::vector<TGridCoord> drawn;
    grid->OnDrawCell = [this, &drawn](TObject*, int c, int r, TRect rect, TGridDrawState) {
        drawn.push_back({c, r});
        grid->Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 1, cells[{c, r}]);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"one row down", [&] { grid->SetTopRow(2); }},
        {"over the tall row", [&] { grid->SetTopRow(5); }},
        {"two rows up", [&] { grid->SetTopRow(3); }},
        {"one column right", [&] { grid->SetLeftCol(2); }},
        {"over the wide column", [&] { grid->SetLeftCol(4); }},
        {"a jump past the view", [&] { grid->SetTopRow(14); }},
        {"the current cell leaving the view",
         [&] {
             grid->SetFocus();
             grid->SetLeftCol(1);
             grid->SetTopRow(1);
             input.chord({wm::VK_CONTROL, wm::VK_HOME});
             for (int i = 0; i < 9; ++i) input.tap(wm::VK_DOWN);
             input.tap(wm::VK_RIGHT);
             input.tap(wm::VK_RIGHT);
             input.tap(wm::VK_RIGHT);
             input.tap(wm::VK_RIGHT);
         }},
        {"an open editor scrolled along",
         [&] {
             grid->SetOptions(grid->Options() + goEditing + goAlwaysShowEditor);
             Find<TEdit>("Other")->SetFocus(); // no caret blinking in the grid
             app.pump();
             grid->SetTopRow(grid->TopRow() + 1);
             grid->SetLeftCol(grid->LeftCol() + 1);
         }},
    };
    app.pump();
    for (const Step& step : steps) {
        step.act();
        app.pump();
        const std::vector<gdi::COLORREF> scrolled = Shown();
        grid->Invalidate();
        app.pump();
        EXPECT_TRUE(scrolled == Shown()) << step.what;
    }
    // One row down paints the row it uncovers (and the fixed cell beside it), not the rows that only moved.
    grid->SetOptions(grid->Options() - goAlwaysShowEditor);
    grid->SetTopRow(1);
    grid->SetLeftCol(1);
    app.pump();
    drawn.clear();
    grid->SetTopRow(2);
    app.pump();
    ASSERT_FALSE(drawn.empty());
    const int lastInView = grid->TopRow() + grid->VisibleRowCount();
    for (const TGridCoord& cell : drawn) EXPECT_GE(cell.Y, lastInView - 1) << cell.X << "," << cell.Y;
}

// The window colour is white in the classic scheme: the raised edge of the fixed cells shows as '.' too.
#define GRID_LEGEND                                                                                                    \
    ({{gdi::clWindow, '.'},                                                                                            \
      {gdi::clBtnFace, 'f'},                                                                                           \
      {gdi::clBlack, 'K'},                                                                                             \
      {gdi::clSilver, 's'},                                                                                            \
      {gdi::clWhite, 'W'},                                                                                             \
      {gdi::clBtnShadow, 'S'},                                                                                         \
      {gdi::clHighlight, 'H'}})

TEST_F(GridsTest, AGridWithAnOpenEditorLooksRight) {
    ShowGrid(R"(object Root: TTestRoot
  Width = 120
  Height = 60
  Font.Name = 'Test Box'
  object Grid: TDrawGrid
    Width = 100
    Height = 40
    BorderStyle = bsNone
    ScrollBars = ssNone
    ColCount = 3
    RowCount = 3
    DefaultColWidth = 12
    DefaultRowHeight = 6
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing]
  end
end
)");
    grid->OnDrawCell = nullptr;
    Click(2, 2);
    // The fixed cells raised in the button face with black lines, the others white with silver lines; the
    // current cell framed by the focus rectangle.
    EXPECT_PIXELS(*surface(), gdi::Rect(0, 0, 40, 21), GRID_LEGEND,
                  "...........SK...........SK...........SK.\n"
                  ".ffffffffffSK.ffffffffffSK.ffffffffffSK.\n"
                  ".ffffffffffSK.ffffffffffSK.ffffffffffSK.\n"
                  ".ffffffffffSK.ffffffffffSK.ffffffffffSK.\n"
                  ".ffffffffffSK.ffffffffffSK.ffffffffffSK.\n"
                  "SSSSSSSSSSSSKSSSSSSSSSSSSKSSSSSSSSSSSSK.\n"
                  "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.\n"
                  "...........SK............s............s.\n"
                  ".ffffffffffSK............s............s.\n"
                  ".ffffffffffSK............s............s.\n"
                  ".ffffffffffSK............s............s.\n"
                  ".ffffffffffSK............s............s.\n"
                  "SSSSSSSSSSSSK............s............s.\n"
                  "KKKKKKKKKKKKKssssssssssssssssssssssssss.\n"
                  "...........SK............sK.K.K.K.K.K.s.\n"
                  ".ffffffffffSK............s...........Ks.\n"
                  ".ffffffffffSK............sK...........s.\n"
                  ".ffffffffffSK............s...........Ks.\n"
                  ".ffffffffffSK............sK...........s.\n"
                  "SSSSSSSSSSSSK............s.K.K.K.K.K.Ks.\n"
                  "KKKKKKKKKKKKKssssssssssssssssssssssssss.\n");
    input.type("5");
    gdi::testing::SaveTestPng(*surface(), "DrawGridWithEditor");
    // The editor covers the current cell: the focus rectangle is gone and the text stands two pixels in.
    const TRect cell = grid->CellRect(2, 2);
    EXPECT_EQ(grid->InplaceEditor()->BoundsRect(), cell);
    EXPECT_EQ(surface()->GetPixel(cell.Left, cell.Top), gdi::ColorToRGB(gdi::clWindow));
}

// ---- right to left --------------------------------------------------------------------------------------------------

// The grid of kGrid read right to left: the same cells, mirrored at the client area's right edge (x -> 199 - x).
TEST_F(GridsTest, RightToLeftCellsRunFromTheRightEdgeAndClicksAndKeysFollowThem) {
    ShowGrid();
    grid->SetBiDiMode(bdRightToLeft);
    grid->SetColWidths(2, 50);
    struct Case {
        int col, row;
        TRect rect;
    };
    const Case rects[] = {
        {0, 0, gdi::Rect(170, 0, 200, 10)},
        {1, 1, gdi::Rect(139, 11, 169, 21)},
        {2, 1, gdi::Rect(88, 11, 138, 21)},
        // The last column in view is cut by the window's left edge; a column beyond it has no rectangle.
        {5, 1, gdi::Rect(0, 11, 25, 21)},
        {6, 1, TRect{}},
    };
    for (const Case& c : rects) EXPECT_EQ(grid->CellRect(c.col, c.row), c.rect) << c.col << "," << c.row;
    EXPECT_EQ(grid->BoxRect(1, 1, 2, 2), gdi::Rect(88, 11, 169, 32));
    struct Point {
        int x, y;
        TGridCoord cell;
    };
    const Point points[] = {
        {199, 0, {0, 0}},  {169, 9, {0, 0}}, // the line after a cell (at its left now) belongs to it
        {168, 11, {1, 1}}, {88, 15, {2, 1}}, {87, 15, {2, 1}},
        {86, 15, {3, 1}},  {0, 15, {5, 1}},  {-5, 15, {-1, -1}}, // beyond the cells
    };
    for (const Point& p : points) EXPECT_EQ(grid->MouseCoord(p.x, p.y), p.cell) << p.x << "," << p.y;

    // Clicks land on the cell under the pointer; Left moves on to the later columns, Right back.
    struct Step {
        const char* what;
        std::function<void()> act;
        TGridCoord current;
        int leftCol;
    };
    const Step steps[] = {
        {"a click near the right edge",
         [&] {
             input.click(hwnd(), {165, 15});
         },
         {1, 1},
         1},
        {"a click on the wide column",
         [&] {
             input.click(hwnd(), {90, 45});
         },
         {2, 4},
         1},
        {"left", [&] { input.tap(wm::VK_LEFT); }, {3, 4}, 1},
        {"right", [&] { input.tap(wm::VK_RIGHT); }, {2, 4}, 1},
        {"left into the cut column and on: the view follows",
         [&] {
             for (int i = 0; i < 4; ++i) input.tap(wm::VK_LEFT);
         },
         {6, 4},
         3},
        {"a click on a scrolled column",
         [&] {
             input.click(hwnd(), {100, 15});
         },
         {5, 1},
         3},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Current(), step.current) << step.what;
        EXPECT_EQ(grid->LeftCol(), step.leftCol) << step.what;
    }
    // Scrolled, the fixed column stays at the right and the first scrolled column in view stands beside it.
    for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = 0; r < grid->RowCount(); ++r) cells[{c, r}] = std::to_string(c) + "/" + std::to_string(r);
    grid->Invalidate();
    grid->SetLeftCol(4);
    app.pump();
    gdi::testing::SaveTestPng(*surface(), "DrawGridRightToLeft");
    // Scrolling moves the pixels drawn the mirrored way: what it leaves is what a full repaint shows. (The focus
    // rectangle's dots keep their step on the screen, so the grid gives the focus away first.)
    Find<TEdit>("Other")->SetFocus();
    for (int leftCol : {5, 3, 4}) {
        grid->SetLeftCol(leftCol);
        app.pump();
        const std::vector<gdi::COLORREF> scrolled = Shown();
        grid->Invalidate();
        app.pump();
        EXPECT_TRUE(scrolled == Shown()) << "scrolled to " << leftCol;
    }
    EXPECT_EQ(grid->CellRect(4, 1), gdi::Rect(139, 11, 169, 21));
    EXPECT_EQ(grid->MouseCoord(150, 15), (TGridCoord{4, 1}));
}

TEST_F(GridsTest, RightToLeftSizingMovingAndScrollingGoTheMirroredWay) {
    ShowGrid();
    grid->SetBiDiMode(bdRightToLeft);
    grid->SetOptions(grid->Options() + goColSizing + goColMoving);
    // Column 2's line is at x = 107 in the title row: dragging it left widens the column.
    const TPoint line = input.screenPoint(hwnd(), {107, 5});
    input.drag(line, {line.X - 15, line.Y}, 3);
    EXPECT_EQ(grid->ColWidths(2), 45);
    EXPECT_EQ(grid->CellRect(2, 1), gdi::Rect(93, 11, 138, 21));
    // A title dragged to the left moves its column on.
    Lines moved;
    grid->OnColumnMoved = [&](TObject*, int from, int to) {
        moved.push_back(std::to_string(from) + "->" + std::to_string(to));
    };
    input.drag(input.screenPoint(hwnd(), Mid(1, 0)), input.screenPoint(hwnd(), Mid(3, 0)), 4);
    EXPECT_EQ(moved, Lines{"1->3"});
    EXPECT_EQ(grid->ColWidths(2), 30);
    EXPECT_EQ(grid->ColWidths(1), 45);
    // Held past the left edge, it scrolls the later columns into view.
    input.moveTo(hwnd(), Mid(2, 0));
    input.press();
    input.moveTo(hwnd(), {-5, 5});
    app.advance(300);
    EXPECT_GT(grid->LeftCol(), 1);
    input.release();
    EXPECT_EQ(grid->GridState(), gsNormal);
}

// A new scroll style takes away the bars the old one showed and the new one does not; a bar it showed in neither (one
// a descendant keeps for itself) stays.
TEST_F(GridsTest, AScrollStyleTakesAwayOnlyTheBarsItShowed) {
    ShowGrid();
    auto shows = [this](wm::DWORD bar) { return (wm::GetWindowLong(hwnd(), wm::GWL_STYLE) & bar) != 0; };
    grid->SetScrollBars(ssHorizontal);
    wm::SCROLLINFO own{};
    own.cbSize = sizeof(own);
    own.fMask = wm::SIF_RANGE | wm::SIF_PAGE;
    own.nMax = 9;
    own.nPage = 3;
    wm::SetScrollInfo(hwnd(), wm::SB_VERT, &own, true);
    wm::ShowScrollBar(hwnd(), wm::SB_VERT, true);
    grid->SetScrollBars(ssNone);
    EXPECT_FALSE(shows(wm::WS_HSCROLL));
    EXPECT_TRUE(shows(wm::WS_VSCROLL)) << "the bar the grid did not show";
    grid->SetScrollBars(ssBoth);
    grid->SetScrollBars(ssHorizontal);
    EXPECT_FALSE(shows(wm::WS_VSCROLL)) << "the grid's own vertical bar";
}

TEST_F(GridsTest, ARightToLeftHorizontalScrollBarRunsFromTheRight) {
    ShowGrid();
    grid->SetScrollBars(ssHorizontal);
    grid->SetBiDiMode(bdRightToLeft);
    auto bar = [this] {
        wm::SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = wm::SIF_ALL;
        EXPECT_TRUE(wm::GetScrollInfo(hwnd(), wm::SB_HORZ, &si));
        return si;
    };
    const int max = bar().nMax; // the last first column in view, less the fixed one
    ASSERT_GT(max, 2);
    EXPECT_EQ(bar().nPos, max) << "the first columns show: the thumb at the right end";
    struct Step {
        const char* what;
        wm::WORD code;
        int pos;
        int leftCol;
    };
    const Step steps[] = {
        {"the left arrow shows a later column", wm::SB_LINEUP, 0, 2},
        {"the right arrow an earlier one", wm::SB_LINEDOWN, 0, 1},
        {"the thumb two steps from the right end", wm::SB_THUMBPOSITION, max - 2, 3},
        {"the left end: the last columns", wm::SB_TOP, 0, 1 + max},
        {"the right end: the first columns", wm::SB_BOTTOM, 0, 1},
    };
    for (const Step& step : steps) {
        wm::SendMessage(hwnd(), wm::WM_HSCROLL, wm::MAKEWPARAM(step.code, step.pos), 0);
        EXPECT_EQ(grid->LeftCol(), step.leftCol) << step.what;
        EXPECT_EQ(bar().nPos, max - (step.leftCol - 1)) << step.what;
    }
}

TEST_F(GridsTest, ARightToLeftGridWithAnOpenEditorLooksMirrored) {
    ShowGrid(R"(object Root: TTestRoot
  Width = 120
  Height = 60
  Font.Name = 'Test Box'
  object Grid: TDrawGrid
    Width = 40
    Height = 40
    BiDiMode = bdRightToLeft
    BorderStyle = bsNone
    ScrollBars = ssNone
    ColCount = 3
    RowCount = 3
    DefaultColWidth = 12
    DefaultRowHeight = 6
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing]
  end
end
)");
    grid->OnDrawCell = nullptr;
    input.click(hwnd(), {3, 16}); // the cell at the left: column 2, row 2
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    // The left-to-right picture mirrored: the fixed cells at the right, lit from the top right, each cell's lines at
    // its left, the pixel column beyond the cells at the left edge. Only the focus rectangle's dots keep their step.
    EXPECT_PIXELS(*surface(), gdi::Rect(0, 0, 40, 21), GRID_LEGEND,
                  ".KS...........KS...........KS...........\n"
                  ".KSffffffffff.KSffffffffff.KSffffffffff.\n"
                  ".KSffffffffff.KSffffffffff.KSffffffffff.\n"
                  ".KSffffffffff.KSffffffffff.KSffffffffff.\n"
                  ".KSffffffffff.KSffffffffff.KSffffffffff.\n"
                  ".KSSSSSSSSSSSSKSSSSSSSSSSSSKSSSSSSSSSSSS\n"
                  ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK\n"
                  ".s............s............KS...........\n"
                  ".s............s............KSffffffffff.\n"
                  ".s............s............KSffffffffff.\n"
                  ".s............s............KSffffffffff.\n"
                  ".s............s............KSffffffffff.\n"
                  ".s............s............KSSSSSSSSSSSS\n"
                  ".ssssssssssssssssssssssssssKKKKKKKKKKKKK\n"
                  ".sK.K.K.K.K.K.s............KS...........\n"
                  ".s...........Ks............KSffffffffff.\n"
                  ".sK...........s............KSffffffffff.\n"
                  ".s...........Ks............KSffffffffff.\n"
                  ".sK...........s............KSffffffffff.\n"
                  ".s.K.K.K.K.K.Ks............KSSSSSSSSSSSS\n"
                  ".ssssssssssssssssssssssssssKKKKKKKKKKKKK\n");
    input.type("5");
    gdi::testing::SaveTestPng(*surface(), "DrawGridRightToLeftWithEditor");
    // The editor covers the current cell, mirrored with it.
    EXPECT_EQ(grid->InplaceEditor()->BoundsRect(), gdi::Rect(2, 14, 14, 20));
    EXPECT_EQ(grid->InplaceEditor()->BoundsRect(), grid->CellRect(2, 2));
}

} // namespace
} // namespace ctltest
