// The grid's painting in the program's settings: titles with their 3D edges, the indicator glyphs, record cells in
// the grid's colour, selected rows, the focused cell, the frozen column, a two-level title, OnDrawColumnCell and
// OnDrawDataCell handlers that colour a cell and call the standard drawing (which keeps the in-place search's text
// and wraps a field's words), the in-place search's text over a right-to-left and a wrapped cell. The grid is shown
// on a form of the headless window layer in the built-in test font, so every pixel is known.
#include "GridTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

namespace {

using gdi::TRect;
using gridtest::GridTest;

constexpr gdi::TColor kProgramGridColor = 14286847;

class GridPaint : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        application = new vcl::TApplication(nullptr);
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 260, 160);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 240, 120);
        // The program's settings.
        grid->SetColor(kProgramGridColor);
        grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                          dgConfirmDelete, dgCancelOnExit, dgMultiSelect});
        grid->SetOptionsEh({dghFixed3D, dghHighlightFocus, dghClearSelection});
        grid->Font()->SetName(gdi::kTestFontName);
        grid->Font()->SetHeight(-13);
        grid->TitleFont()->SetName(gdi::kTestFontName);
        grid->TitleFont()->SetHeight(-13);
        grid->TitleFont()->SetStyle({vcl::fsBold});
    }
    void TearDown() override {
        grid.reset();
        vcl::Free(form);
        vcl::Free(application);
        GridTest::TearDown();
    }

    // A draws table with three records; the grid shows it on the form.
    void ShowDraws() {
        OpenTable("ldData", "Draws", "Dates date, N1 char(2), N2 char(2)",
                  {{"1/3/2024", "05", "17"}, {"1/6/2024", "08", "23"}, {"1/10/2024", "11", "42"}});
        form->Show();
        app->pump();
    }
    void Repaint() {
        grid->Invalidate();
        app->pump();
    }

    gdi::Bitmap& Surface() { return *app->surface(form->Handle()); }
    // A rectangle of the grid's client area in the form's surface.
    TRect InSurface(const TRect& R) {
        const gdi::TPoint screen = grid->ClientToScreen({0, 0});
        wm::TRect window{};
        wm::GetWindowRect(form->Handle(), &window);
        return gdi::Bounds(screen.X - window.Left + R.Left, screen.Y - window.Top + R.Top, R.Width(), R.Height());
    }
    // The colour of a pixel of the grid's client area, as RGB.
    gdi::COLORREF PixelAt(int X, int Y) {
        const TRect r = InSurface({X, Y, X + 1, Y + 1});
        return Surface().GetPixel(r.Left, r.Top);
    }
    std::string Pixels(const TRect& R, const gdi::testing::Legend& Legend) {
        return gdi::testing::RenderGrid(Surface(), InSurface(R), Legend);
    }
    // The grid's whole window, its borders and scroll bars with it (a right-to-left grid has its bar on the left).
    void SavePng(std::string_view Name) {
        wm::TRect window{}, grid_window{};
        wm::GetWindowRect(form->Handle(), &window);
        wm::GetWindowRect(grid->Handle(), &grid_window);
        const TRect r =
            gdi::Bounds(grid_window.Left - window.Left, grid_window.Top - window.Top, grid->Width(), grid->Height());
        gdi::Bitmap part(r.Width() * 2, r.Height() * 2, 32);
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x)
                part.SetPixel(x, y, Surface().GetPixel(r.Left + x / 2, r.Top + y / 2));
        gdi::testing::SaveTestPng(part, Name);
    }
    // The cell rectangle of a raw cell.
    TRect Cell(int Col, int Row) { return grid->CellRect(Col, Row); }

    vcl::TApplication* application = nullptr;
    vcl::TForm* form = nullptr;
};

gdi::COLORREF Rgb(gdi::TColor Color) {
    return gdi::ColorToRGB(Color);
}

} // namespace

// 'f': a focus frame's dot on the highlight.
const gdi::testing::Legend kGridColors{{gdi::clBtnFace, '.'},    {gdi::clBlack, '#'},
                                       {gdi::clWhite, 'w'},      {gdi::clBtnShadow, 's'},
                                       {kProgramGridColor, 'g'}, {gdi::clSilver, ':'},
                                       {gdi::clHighlight, 'H'},  {gdi::RGB(64, 64, 64), 'D'},
                                       {gdi::clLime, 'l'},       {gdi::RGB(0xF5, 0xDB, 0x95), 'f'}};

TEST_F(GridPaint, TitlesIndicatorAndRecordsInTheProgramsLook) {
    ShowDraws();
    SavePng("grid_program_settings");
    // The indicator column and the start of the first column: raised titles and indicator cells between black
    // fixed lines, the arrow at the current record, record cells in the grid's colour between silver lines. The grid
    // has the focus its form gave it as it showed: the current cell is highlighted, its text white, inside the
    // focus frame.
    const TRect title = Cell(1, 0), record = Cell(1, 1);
    EXPECT_EQ(title, gdi::Rect(12, 0, 76, 17));
    EXPECT_EQ(Pixels({0, 0, 18, 36}, kGridColors), "wwwwwwwwwws#wwwwww\n"
                                                   "w.........s#w.....\n"
                                                   "w.........s#w.....\n"
                                                   "w.........s#w.....\n"
                                                   "w.........s#w..###\n"
                                                   "w.........s#w..###\n"
                                                   "w.........s#w..###\n"
                                                   "w.........s#w..###\n"
                                                   "w.........s#w..###\n"
                                                   "w.........s#w..###\n"
                                                   "w.........s#w..###\n"
                                                   "w.........s#w..###\n"
                                                   "w.........s#w.....\n"
                                                   "w.........s#w.....\n"
                                                   "w.........s#w.....\n"
                                                   "w.........s#w.....\n"
                                                   "sssssssssss#ssssss\n"
                                                   "##################\n"
                                                   "wwwwwwwwwws#fHfHfH\n"
                                                   "w.........s#HHHHHH\n"
                                                   "w.........s#fHHHHH\n"
                                                   "w.........s#HHHHHH\n"
                                                   "w.........s#fHHwww\n"
                                                   "w...#.....s#HHHwww\n"
                                                   "w...##....s#fHHwww\n"
                                                   "w...###...s#HHHwww\n"
                                                   "w...####..s#fHHwww\n"
                                                   "w...###...s#HHHwww\n"
                                                   "w...##....s#fHHwww\n"
                                                   "w...#.....s#HHHwww\n"
                                                   "w.........s#fHHHHH\n"
                                                   "w.........s#HHHHHH\n"
                                                   "w.........s#fHHHHH\n"
                                                   "w.........s#HHHHHH\n"
                                                   "sssssssssss#fHfHfH\n"
                                                   "############::::::\n");
    // Only the current record has a glyph.
    EXPECT_EQ(Pixels({1, 37, 10, 53}, kGridColors).find('#'), std::string::npos);
    // A record's silver line on the right; what lies beyond the last column is the grid's colour.
    EXPECT_EQ(PixelAt(record.Right, record.Top + 3), Rgb(gdi::clSilver));
    EXPECT_EQ(PixelAt(Cell(3, 1).Right + 4, record.Top + 3), Rgb(kProgramGridColor));
}

TEST_F(GridPaint, TheCurrentCellIsHighlightedWhileTheGridHasTheFocus) {
    auto* other = new vcl::TEdit(form); // after the grid in tab order
    other->SetParent(form);
    other->SetBounds(0, 124, 100, 8);
    ShowDraws();
    const TRect cell = Cell(1, 1);
    const int x = cell.Left + 56, y = cell.Top + 8; // inside the cell, clear of the text and the focus frame
    EXPECT_EQ(PixelAt(x, y), Rgb(gdi::clHighlight)) << "the form gave the grid, its first control, the focus";
    other->SetFocus();
    Repaint();
    EXPECT_EQ(PixelAt(x, y), Rgb(kProgramGridColor));
    grid->SetFocus();
    Repaint();
    SavePng("grid_focused_cell");
    EXPECT_EQ(PixelAt(x, y), Rgb(gdi::clHighlight));
    EXPECT_EQ(PixelAt(cell.Left + 4, cell.Top + 6), Rgb(gdi::clHighlightText)) << "the text turns white";
    EXPECT_EQ(PixelAt(Cell(2, 1).Left + 14, y), Rgb(kProgramGridColor)) << "other cells of the row keep their colour";
    // Without the highlight option the focused cell keeps its colour.
    grid->SetOptionsEh({dghFixed3D});
    Repaint();
    EXPECT_EQ(PixelAt(x, y), Rgb(kProgramGridColor));
}

TEST_F(GridPaint, SelectedRecordsShowDarkIndicatorsAndLightenedCells) {
    ShowDraws();
    query->First();
    grid->SelectedRows()->SetCurrentRowSelected(true);
    query->Last();
    grid->SelectedRows()->SetCurrentRowSelected(true);
    grid->SetFocus();
    Repaint();
    SavePng("grid_selected_rows");
    // The first record (selected, not current): a dark indicator without a glyph; the last (selected and current):
    // dark with the white arrow; the middle one is not selected.
    const std::string first = Pixels({1, 19, 10, 34}, kGridColors), last = Pixels({1, 55, 10, 70}, kGridColors);
    EXPECT_EQ(first.find_first_not_of("D\n"), std::string::npos) << first;
    EXPECT_NE(last.find('w'), std::string::npos) << last;
    EXPECT_EQ(last.find_first_not_of("Dw\n"), std::string::npos) << last;
    EXPECT_EQ(Pixels({1, 37, 10, 52}, kGridColors).find_first_not_of(".\n"), std::string::npos);
    // The selected record's cells take a blend of their colour and the highlight; the current cell the highlight.
    const gdi::TColor blend = TDBGridEhStyle::LightenColor(kProgramGridColor, gdi::clHighlight, true);
    EXPECT_EQ((PixelAt(Cell(2, 1).Left + 12, Cell(2, 1).Top + 3)), gdi::ColorToRGB(blend));
    EXPECT_EQ(PixelAt(Cell(2, 2).Left + 12, Cell(2, 2).Top + 3), Rgb(kProgramGridColor));
    EXPECT_EQ(PixelAt(Cell(1, 3).Left + 56, Cell(1, 3).Top + 8), Rgb(gdi::clHighlight));
    // Without the focus the selection fades to a blend with the button shadow.
    form->SetFocus();
    grid->Perform(wm::WM_KILLFOCUS, 0, 0);
    wm::SetFocus(nullptr);
    Repaint();
    const gdi::TColor faded = TDBGridEhStyle::LightenColor(kProgramGridColor, gdi::clBtnShadow, false);
    EXPECT_EQ((PixelAt(Cell(2, 1).Left + 12, Cell(2, 1).Top + 3)), gdi::ColorToRGB(faded));
}

// The current record's glyph while an in-place search runs: the search arrow (in the search colour), unless the record
// is selected, which shows the white arrow of a selected record first.
TEST_F(GridPaint, ASelectedCurrentRecordKeepsItsWhiteArrowWhileASearchRuns) {
    ShowDraws();
    query->Last();
    grid->SetFocus();
    grid->StartInplaceSearch("", -1, inpsFromFirstEh);
    ASSERT_TRUE(grid->InplaceSearching());
    gdi::testing::Legend legend = kGridColors;
    legend.Entries.push_back({gdi::ColorToRGB(DBGridEhInplaceSearchColor), 'y'});
    Repaint();
    const std::string searching = Pixels({1, 55, 10, 70}, legend);
    EXPECT_NE(searching.find('y'), std::string::npos) << searching;
    grid->SelectedRows()->SetCurrentRowSelected(true);
    ASSERT_TRUE(grid->InplaceSearching());
    Repaint();
    const std::string selected = Pixels({1, 55, 10, 70}, legend);
    EXPECT_NE(selected.find('w'), std::string::npos) << selected;
    EXPECT_EQ(selected.find_first_not_of("Dw\n"), std::string::npos) << selected;
}

TEST_F(GridPaint, TheFrozenColumnStaysFixedButLooksLikeARecord) {
    grid->SetFrozenCols(1);
    ShowDraws();
    ASSERT_EQ(grid->FixedCols(), 2);
    const TRect frozen = Cell(1, 1);
    EXPECT_EQ(PixelAt(frozen.Left + 56, frozen.Top + 8), Rgb(kProgramGridColor));
    EXPECT_EQ(PixelAt(frozen.Right, frozen.Top + 8), Rgb(gdi::clSilver)) << "lines of the data colour";
    EXPECT_EQ(PixelAt(frozen.Left + 56, frozen.Bottom), Rgb(gdi::clSilver));
    // With the frozen 3D look the frozen cells get raised edges.
    grid->SetOptionsEh({dghFixed3D, dghFrozen3D});
    Repaint();
    EXPECT_EQ(PixelAt(frozen.Left + 56, frozen.Top), Rgb(gdi::clWhite));
    EXPECT_EQ(PixelAt(frozen.Left + 56, frozen.Bottom - 1), Rgb(gdi::clBtnShadow));
}

TEST_F(GridPaint, AHandlerColoursACellAndCallsTheStandardDrawing) {
    grid->OnDrawColumnCell = [this](vcl::TObject*, const TRect& Rect, int DataCol, TColumnEh* Column,
                                    vcl::TGridDrawState State) {
        if (Column->Field() && Column->Field()->AsString() == "08") grid->Canvas()->Brush()->SetColor(gdi::clLime);
        grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
    };
    ShowDraws();
    SavePng("grid_draw_column_cell");
    const TRect marked = Cell(2, 2), plain = Cell(2, 1);
    // The handler's cell: lime around the text the standard drawing wrote again ("08": two glyphs from x + 2).
    EXPECT_EQ(Pixels({marked.Left, marked.Top + 4, marked.Right, marked.Top + 5}, kGridColors), "lll####ll####lll\n");
    EXPECT_EQ(Pixels({plain.Left, plain.Top + 4, plain.Right, plain.Top + 5}, kGridColors), "ggg####gg####ggg\n");
}

// The in-place search's text is drawn after the cell's drawing events: a handler that draws the cell again with the
// standard drawing keeps the searched start of the text in the search colours.
TEST_F(GridPaint, TheSearchedTextShowsOverACellItsHandlerDrewAgain) {
    grid->OnDrawColumnCell = [this](vcl::TObject*, const TRect& Rect, int DataCol, TColumnEh* Column,
                                    vcl::TGridDrawState State) {
        grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
    };
    ShowDraws();
    grid->SetFocus();
    grid->SetSelectedIndex(1); // N1
    grid->StartInplaceSearch("0", -1, inpsFromFirstEh);
    ASSERT_TRUE(grid->InplaceSearching());
    ASSERT_EQ(grid->InplaceSearchText(), "0");
    Repaint();
    SavePng("grid_search_over_handler");
    const TRect cell = Cell(2, 1);
    int searched = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x) searched += PixelAt(x, y) == Rgb(DBGridEhInplaceSearchColor);
    EXPECT_GT(searched, 0);
}

// The standard drawing of a field's text for OnDrawDataCell handlers breaks it into lines at its words.
TEST_F(GridPaint, TheStandardDrawingOfAFieldWrapsItsWords) {
    OpenTable("ldData", "Notes", "Note char(20)", {{"current"}, {"ab cd ef gh ij"}});
    grid->SetRowLines(3);
    grid->Columns()->GetColumn(0)->SetWidth(40);
    grid->OnDrawDataCell = [this](vcl::TObject*, const TRect& Rect, db::TField* Field, vcl::TGridDrawState State) {
        grid->Canvas()->Brush()->SetColor(gdi::clLime);
        grid->DefaultDrawDataCell(Rect, Field, State);
    };
    form->Show();
    app->pump();
    SavePng("grid_data_cell_wrapped");
    const TRect cell = Cell(1, 2);
    ASSERT_GE(cell.Height(), 3 * 13);
    // Black text on the lime the handler chose, in the first line and in the lines under it.
    auto inked = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x) n += PixelAt(x, y) == Rgb(gdi::clBlack);
        return n;
    };
    EXPECT_EQ(PixelAt(cell.Left + 1, cell.Bottom - 2), Rgb(gdi::clLime));
    EXPECT_GT(inked(cell.Top, cell.Top + 15), 0);
    EXPECT_GT(inked(cell.Top + 15, cell.Bottom), 0) << "the words that did not fit go on below";
}

TEST_F(GridPaint, ARightToLeftGridMirrorsItsCells) {
    grid->SetUseRightToLeftAlignment(true);
    ShowDraws();
    SavePng("grid_right_to_left");
    const int w = grid->ClientWidth();
    // The indicator with the arrow at the right edge; the text of a cell hugs the cell's right side.
    const std::string indicator = Pixels({w - 11, 18, w, 35}, kGridColors);
    EXPECT_NE(indicator.find('#'), std::string::npos) << indicator;
    EXPECT_EQ(PixelAt(w - 6, 8), Rgb(gdi::clBtnFace));
    const TRect cell = Cell(2, 1); // N1, mirrored
    const TRect mirrored{w - cell.Right, cell.Top, w - cell.Left, cell.Bottom};
    EXPECT_EQ(Pixels({mirrored.Left, mirrored.Top + 4, mirrored.Right, mirrored.Top + 5}, kGridColors),
              "gg####gg####gggg\n");
}

// The searched start of a cell's text is drawn where the cell wrote it: in a right-to-left grid at the start of the
// text, which stands at the cell's right side; in a cell whose words wrap, over the lines they wrap to.
TEST_F(GridPaint, TheSearchedTextCoversItsPlaceInTheCellText) {
    gdi::testing::Legend legend = kGridColors;
    legend.Entries.push_back({gdi::ColorToRGB(DBGridEhInplaceSearchColor), 'y'});
    auto search = [&](const char* text) {
        form->Show();
        app->pump();
        grid->SetFocus();
        grid->StartInplaceSearch(text, -1, inpsFromFirstEh);
        ASSERT_TRUE(grid->InplaceSearching());
        Repaint();
    };
    {
        SCOPED_TRACE("right to left");
        OpenTable("ldData", "Fruit", "Name char(12)", {{"banana"}, {"cherry"}});
        grid->Columns()->GetColumn(0)->SetWidth(80);
        grid->SetUseRightToLeftAlignment(true);
        search("ba");
        SavePng("grid_search_right_to_left");
        const int w = grid->ClientWidth();
        const TRect cell = Cell(1, 1);
        // Inside the focus frame: "banana" ends at the right, its "ba" on the search colour, nothing at the left.
        const TRect inner{w - cell.Right + 1, cell.Top + 1, w - cell.Left - 1, cell.Bottom - 1};
        EXPECT_EQ(Pixels({inner.Left, inner.Top + 1, inner.Right, inner.Top + 2}, legend),
                  std::string(41, 'H') + "yyyyyyyyyyyy" + std::string(25, 'H') + "\n");
        EXPECT_EQ(Pixels({inner.Left, inner.Top + 5, inner.Right, inner.Top + 6}, legend),
                  std::string(41, 'H') + "y####yy####ywwwwHHwwwwHHwwwwHHwwwwHHH\n");
        EXPECT_EQ(Pixels({inner.Left, inner.Top, inner.Left + 41, inner.Bottom}, legend).find('y'), std::string::npos);
    }
    {
        SCOPED_TRACE("wrapped");
        grid->SetUseRightToLeftAlignment(false);
        OpenTable("ldData", "Notes", "Note char(20)", {{"ab cd ef gh"}, {"zz"}});
        grid->SetRowLines(3);
        grid->Columns()->GetColumn(0)->SetWidth(30);
        grid->Columns()->GetColumn(0)->SetWordWrap(true);
        search("ab cd");
        SavePng("grid_search_wrapped");
        const TRect cell = Cell(1, 1);
        // "ab", "cd" and "ef" on three lines; the first two on the search colour.
        auto line = [&](int y) {
            return Pixels({cell.Left + 1, cell.Top + y, cell.Right - 1, cell.Top + y + 1}, legend);
        };
        EXPECT_EQ(line(5), "Hy####yy####yHHHHHHHHHHHHHHH\n");
        EXPECT_EQ(line(18), "Hy####yy####yHHHHHHHHHHHHHHH\n");
        EXPECT_EQ(line(31), "HHwwwwHHwwwwHHHHHHHHHHHHHHHH\n");
    }
}

// In a wrapped cell the searched start covers exactly its characters where the cell breaks and aligns the lines, in
// either direction: a start ending at a line break marks whole lines, one ending inside a word marks only that
// word's start on the next line.
TEST_F(GridPaint, TheSearchedTextFollowsTheLinesOfAWrappedCell) {
    gdi::testing::Legend legend = kGridColors;
    legend.Entries.push_back({gdi::ColorToRGB(DBGridEhInplaceSearchColor), 'y'});
    OpenTable("ldData", "Notes", "Note char(20)", {{"ab cd ef gh"}, {"zz"}});
    grid->SetRowLines(3);
    TColumnEh* column = grid->Columns()->GetColumn(0);
    column->SetWidth(30);
    column->SetWordWrap(true);
    form->Show();
    app->pump();
    struct Case {
        vcl::TAlignment alignment;
        bool rightToLeft;
        const char* search;
        int start;                     // where the two-letter lines "ab", "cd" and "ef" begin inside the cell's frame
        int markedFirst, markedSecond; // letters marked on the first two lines; the third shows none
    };
    // The text area is 26 pixels wide and a letter 6: a line stands 1 pixel in at the left, 15 at the right, 8 in
    // the middle; a right-to-left grid mirrors the left and right alignments.
    const Case cases[] = {
        {vcl::taLeftJustify, false, "ab", 1, 2, 0},   {vcl::taLeftJustify, false, "ab c", 1, 2, 1},
        {vcl::taRightJustify, false, "ab", 15, 2, 0}, {vcl::taRightJustify, false, "ab c", 15, 2, 1},
        {vcl::taCenter, false, "ab", 8, 2, 0},        {vcl::taCenter, false, "ab c", 8, 2, 1},
        {vcl::taLeftJustify, true, "ab", 15, 2, 0},   {vcl::taLeftJustify, true, "ab c", 15, 2, 1},
        {vcl::taRightJustify, true, "ab", 1, 2, 0},   {vcl::taRightJustify, true, "ab c", 1, 2, 1},
        {vcl::taCenter, true, "ab", 8, 2, 0},         {vcl::taCenter, true, "ab c", 8, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + (c.rightToLeft ? ", right to left, " : ", ") +
                     (c.alignment == vcl::taLeftJustify    ? "left"
                      : c.alignment == vcl::taRightJustify ? "right"
                                                           : "centre"));
        grid->SetUseRightToLeftAlignment(c.rightToLeft);
        column->SetAlignment(c.alignment);
        grid->SetFocus();
        grid->StopInplaceSearch();
        grid->StartInplaceSearch(c.search, -1, inpsFromFirstEh);
        ASSERT_TRUE(grid->InplaceSearching());
        Repaint();
        TRect cell = Cell(1, 1);
        if (c.rightToLeft)
            cell = {grid->ClientWidth() - cell.Right, cell.Top, grid->ClientWidth() - cell.Left, cell.Bottom};
        // A line's glyph row: a letter on the search colour is "y####y", one on the cell's highlight "HwwwwH".
        auto line = [&](int y) {
            return Pixels({cell.Left + 1, cell.Top + y, cell.Right - 1, cell.Top + y + 1}, legend);
        };
        auto marked = [&](int letters) {
            std::string row = std::string(static_cast<size_t>(c.start), 'H');
            for (int i = 0; i < 2; ++i) row += i < letters ? "y####y" : "HwwwwH";
            return row + std::string(28 - row.size(), 'H') + "\n";
        };
        EXPECT_EQ(line(5), marked(c.markedFirst));
        EXPECT_EQ(line(18), marked(c.markedSecond));
        EXPECT_EQ(line(31), marked(0));
    }
}

TEST_F(GridPaint, AFlatGridDrawsGrayFixedLinesAndAThinBorder) {
    grid->SetFlat(true);
    ShowDraws();
    SavePng("grid_flat");
    EXPECT_EQ(PixelAt(Cell(0, 0).Right, 5), Rgb(gdi::clGray));
    // The window keeps a one-pixel sunken border instead of the client edge.
    const int bar = grid->VertScrollBar()->IsScrollBarVisible() ? gdi::GetSystemMetrics(gdi::SM_CXVSCROLL) : 0;
    EXPECT_EQ(grid->Width() - grid->ClientWidth() - bar, 2);
}

TEST_F(GridPaint, ATwoLevelTitleSpansItsColumns) {
    grid->SetUseMultiTitle(true);
    ShowDraws();
    grid->Columns()->GetColumn(1)->Title()->SetCaption("Nos|N1");
    grid->Columns()->GetColumn(2)->Title()->SetCaption("Nos|N2");
    app->pump();
    // The title row high enough for two levels, and its tree.
    grid->SetRowHeights(0, 40);
    grid->HeadTree()->CreateFieldTree(grid.get());
    // A right-to-left grid shows the same titles over the mirrored columns: the band spans N2 (now on the left) and
    // N1, its caption centred in it; the edges keep their light on the top and left.
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        grid->SetUseRightToLeftAlignment(rightToLeft);
        Repaint();
        SavePng(rightToLeft ? "grid_two_level_title_right_to_left" : "grid_two_level_title");
        // "Nos" centred over both columns in one raised band closed by a black line; N1 and N2 below it in their own
        // cells.
        const TRect n1 = Cell(2, 0), n2 = Cell(3, 0);
        const int w = grid->ClientWidth();
        const int left = rightToLeft ? w - n2.Right : n1.Left, right = rightToLeft ? w - n1.Left : n2.Right;
        EXPECT_EQ(Pixels({left, 0, right, 21}, kGridColors), "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws\n"
                                                             "w...............................s\n"
                                                             "w...............................s\n"
                                                             "w...............................s\n"
                                                             "w...............................s\n"
                                                             "w......#####..#####..#####......s\n"
                                                             "w......#####..#####..#####......s\n"
                                                             "w......#####..#####..#####......s\n"
                                                             "w......#####..#####..#####......s\n"
                                                             "w......#####..#####..#####......s\n"
                                                             "w......#####..#####..#####......s\n"
                                                             "w......#####..#####..#####......s\n"
                                                             "w......#####..#####..#####......s\n"
                                                             "w...............................s\n"
                                                             "w...............................s\n"
                                                             "w...............................s\n"
                                                             "w...............................s\n"
                                                             "w...............................s\n"
                                                             "sssssssssssssssssssssssssssssssss\n"
                                                             "#################################\n"
                                                             "w..............s#w..............s\n");
        EXPECT_EQ(Pixels({left, 27, right, 28}, kGridColors), "w.#####..#####.s#w.#####..#####.s\n");
    }
}

// The indicator of a right-to-left grid is its rightmost column, the arrow at the current record turned to point
// left at the records; the raised edges keep their light on the top and left as every cell's do.
TEST_F(GridPaint, ARightToLeftGridShowsItsIndicatorOnTheRightWithTheArrowTurned) {
    grid->SetUseRightToLeftAlignment(true);
    ShowDraws();
    SavePng("grid_right_to_left_indicator");
    const int w = grid->ClientWidth();
    // clang-format off
    EXPECT_EQ(Pixels({w - 12, 18, w, 36}, kGridColors), "#wwwwwwwwwws\n"
                                                         "#w.........s\n"
                                                         "#w.........s\n"
                                                         "#w.........s\n"
                                                         "#w.........s\n"
                                                         "#w.....#...s\n"
                                                         "#w....##...s\n"
                                                         "#w...###...s\n"
                                                         "#w..####...s\n"
                                                         "#w...###...s\n"
                                                         "#w....##...s\n"
                                                         "#w.....#...s\n"
                                                         "#w.........s\n"
                                                         "#w.........s\n"
                                                         "#w.........s\n"
                                                         "#w.........s\n"
                                                         "#sssssssssss\n"
                                                         "############\n");
    // clang-format on
    // The other records' indicators stay empty; the first data column lies left of the indicator's line.
    EXPECT_EQ(Pixels({w - 10, 37, w - 1, 53}, kGridColors).find('#'), std::string::npos);
    EXPECT_EQ(PixelAt(w - 13, 24), Rgb(gdi::clHighlight)) << "the current cell, next to the indicator";
}

// The raised edge of a cell of a right-to-left grid: the flags name the cell's own sides, which show mirrored (the
// right side on the left); the light stays on the top and left whatever the direction.
TEST_F(GridPaint, ARightToLeftCellEdgeActsOnItsMirroredSides) {
    ShowDraws();
    struct Case {
        bool rightToLeft;
        bool flat;
        bool rightSide;
        bool leftSide;
        char shownLeft;  // the middle pixel of the rectangle's left column
        char shownRight; // and of its right column
    };
    // 'g': untouched; '.': the brush colour (the flat look's plain line).
    const Case cases[] = {
        {false, false, true, false, 'g', 's'}, {false, false, false, true, 'w', 'g'},
        {true, false, true, false, 'w', 'g'},  {true, false, false, true, 'g', 's'},
        {true, false, true, true, 'w', 's'},   {false, true, true, false, 'g', '.'},
        {false, true, false, true, 'w', 'g'},  {true, true, true, false, 'w', 'g'},
        {true, true, false, true, 'g', '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rightToLeft ? "right to left" : "left to right")
                                        << (c.flat ? ", flat" : "") << ", right side " << c.rightSide << ", left side "
                                        << c.leftSide);
        grid->SetUseRightToLeftAlignment(c.rightToLeft);
        grid->SetFlat(c.flat);
        vcl::TBitmap bitmap(12, 12);
        vcl::TCanvas* canvas = bitmap.Canvas();
        canvas->Brush()->SetColor(kProgramGridColor);
        canvas->FillRect({0, 0, 12, 12});
        canvas->Brush()->SetColor(gdi::clBtnFace);
        grid->DrawEdgeEh(canvas, {2, 2, 10, 10}, c.rightSide, c.leftSide, false, false);
        const std::string left = gdi::testing::RenderGrid(canvas->Handle(), gdi::Rect(2, 6, 3, 7), kGridColors);
        const std::string right = gdi::testing::RenderGrid(canvas->Handle(), gdi::Rect(9, 6, 10, 7), kGridColors);
        EXPECT_EQ(left, std::string(1, c.shownLeft) + "\n");
        EXPECT_EQ(right, std::string(1, c.shownRight) + "\n");
    }
}

// A column selection (a click on the bottom band of a title) shows the selected titles dark with white text, like
// the indicators of selected records; a footer of a selected column takes the highlight; select-all darkens every
// title.
TEST_F(GridPaint, SelectedColumnsShowDarkTitlesAndHighlightedFooters) {
    grid->SetFooterRowCount(1);
    ShowDraws();
    grid->SetFocus();
    const TRect n1 = Cell(2, 0), n2 = Cell(3, 0);
    const int footerRow = grid->RowCount() - 1;
    auto titleBack = [&](const TRect& r) { return PixelAt(r.Right - 4, r.Bottom - 4); };
    auto footerBack = [&](int col) { return PixelAt(Cell(col, footerRow).Left + 3, Cell(col, footerRow).Top + 3); };
    const gdi::COLORREF plainFooter = footerBack(2);
    EXPECT_EQ(titleBack(n1), Rgb(gdi::clBtnFace));
    grid->Selection()->Columns()->InvertSelect(grid->Columns()->GetColumn(1));
    ASSERT_EQ(grid->Selection()->SelectionType(), gstColumns);
    Repaint();
    SavePng("grid_selected_column_title");
    EXPECT_EQ(titleBack(n1), gdi::RGB(64, 64, 64));
    // "N1" in white on the dark title; the other titles stay as they were.
    const std::string caption = Pixels({n1.Left + 2, n1.Top + 4, n1.Left + 14, n1.Top + 5}, kGridColors);
    EXPECT_NE(caption.find('w'), std::string::npos) << caption;
    EXPECT_EQ(caption.find('#'), std::string::npos) << caption;
    EXPECT_EQ(titleBack(n2), Rgb(gdi::clBtnFace));
    EXPECT_EQ(titleBack(Cell(1, 0)), Rgb(gdi::clBtnFace));
    EXPECT_EQ(PixelAt(Cell(0, 0).Left + 5, Cell(0, 0).Top + 5), Rgb(gdi::clBtnFace)) << "the corner cell too";
    EXPECT_NE(footerBack(2), plainFooter);
    EXPECT_EQ(footerBack(3), plainFooter);
    // Everything selected: every column's title is dark.
    grid->Selection()->SelectAll();
    Repaint();
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(titleBack(Cell(col, 0)), gdi::RGB(64, 64, 64)) << col;
}

// A click on the top-left corner selects everything: the corner turns dark and sunken like the titles and the
// indicators of the selected records; a second click clears the selection and the corner is raised and light again.
TEST_F(GridPaint, TheCornerCellIsDarkWhileEverythingIsSelected) {
    ShowDraws();
    grid->SetFocus();
    app->pump();
    const TRect corner = Cell(0, 0);
    auto cornerPixels = [&] { return Pixels(corner, kGridColors); };
    const std::string light = cornerPixels();
    wm::testing::InputInjector input(*app);
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected" : "cleared");
        input.click(grid->Handle(), {corner.Left + 5, corner.Top + 5});
        app->pump();
        app->advance(1000); // no double click with the next one
        ASSERT_EQ(grid->Selection()->SelectionType(), selected ? gstAll : gstNon);
        Repaint();
        const std::string shown = cornerPixels();
        if (!selected) {
            EXPECT_EQ(shown, light);
            continue;
        }
        SavePng("grid_corner_all_selected");
        // Dark and sunken as the indicator of a selected record that is not the current one (the same size).
        ASSERT_EQ(Cell(0, 2).Height(), corner.Height());
        EXPECT_EQ(shown, Pixels(Cell(0, 2), kGridColors));
        EXPECT_EQ(PixelAt(corner.Left + 4, corner.Top + 4), gdi::RGB(64, 64, 64));
    }
}

// The current cell of a selected record in a grid without the focus, with the selection always shown (as seven of
// the program's grids): the button shadow, the rest of the selection faded.
TEST_F(GridPaint, TheSelectedCurrentCellOfAnUnfocusedGridShowsTheButtonShadow) {
    grid->SetOptions(grid->Options() + dgAlwaysShowSelection);
    ShowDraws();
    query->First();
    grid->SelectedRows()->SetCurrentRowSelected(true);
    query->Last();
    grid->SelectedRows()->SetCurrentRowSelected(true);
    grid->SetSelectedIndex(1);
    form->SetFocus();
    grid->Perform(wm::WM_KILLFOCUS, 0, 0);
    wm::SetFocus(nullptr);
    Repaint();
    SavePng("grid_unfocused_selected_current_cell");
    const TRect current = Cell(2, 3), other = Cell(3, 3), first = Cell(2, 1);
    EXPECT_EQ(PixelAt(current.Left + 14, current.Top + 3), Rgb(gdi::clBtnShadow));
    const gdi::TColor faded = TDBGridEhStyle::LightenColor(kProgramGridColor, gdi::clBtnShadow, false);
    EXPECT_EQ(PixelAt(other.Left + 14, other.Top + 3), gdi::ColorToRGB(faded));
    EXPECT_EQ(PixelAt(first.Left + 14, first.Top + 3), gdi::ColorToRGB(faded));
}

// The filter row's cells of a selected column (or of every column with everything selected) are dark as the column's
// title is, with or without the focus.
TEST_F(GridPaint, FilterCellsOfSelectedColumnsAreDarkAsTheirTitles) {
    grid->STFilter()->SetVisible(true);
    ShowDraws();
    const int filterRow = 1;
    const gdi::COLORREF plain = gdi::ColorToRGB(LightenColorByDivisor(grid->FixedColor(), 8)),
                        dark = gdi::RGB(64, 64, 64);
    auto filterBack = [&](int col) { return PixelAt(Cell(col, filterRow).Left + 3, Cell(col, filterRow).Top + 3); };
    ASSERT_EQ(filterBack(2), plain);
    struct Case {
        bool all;
        bool focused;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all ? "all" : "N1") + (c.focused ? ", focused" : ", not focused"));
        grid->Selection()->Clear();
        if (c.all)
            grid->Selection()->SelectAll();
        else
            grid->Selection()->Columns()->InvertSelect(grid->Columns()->GetColumn(1));
        if (c.focused) {
            grid->SetFocus();
        } else {
            form->SetFocus();
            grid->Perform(wm::WM_KILLFOCUS, 0, 0);
            wm::SetFocus(nullptr);
        }
        Repaint();
        if (c.focused && !c.all) SavePng("grid_selected_column_filter_cell");
        EXPECT_EQ(filterBack(2), dark);
        EXPECT_EQ(filterBack(3), c.all ? dark : plain);
    }
}

// While the mouse holds a title button down the title looks pressed: a sunken edge and the caption one pixel down
// and right. OnGetBtnParams hears the pressed state, colours the title and may show another sort marker.
TEST_F(GridPaint, AHeldTitleButtonLooksPressed) {
    ShowDraws();
    TColumnEh* dates = grid->Columns()->GetColumn(0);
    dates->Title()->SetTitleButton(true);
    std::vector<bool> downs;
    grid->OnGetBtnParams = [&](vcl::TObject*, TColumnEh* Column, vcl::TFont*, gdi::TColor& Background,
                               TSortMarkerEh& SortMarker, bool IsDown) {
        if (Column != dates) return;
        downs.push_back(IsDown);
        if (IsDown) Background = gdi::clLime;
        if (IsDown) SortMarker = smUpEh;
    };
    Repaint();
    const TRect title = Cell(1, 0);
    // The first text pixel of the caption, before and while pressed.
    auto firstText = [&] {
        const std::string rows = Pixels({title.Left, title.Top, title.Right, title.Bottom}, kGridColors);
        const size_t at = rows.find('#');
        const size_t width = static_cast<size_t>(title.Width()) + 1;
        return at == std::string::npos ? gdi::TPoint{-1, -1}
                                       : gdi::TPoint{static_cast<int>(at % width), static_cast<int>(at / width)};
    };
    const gdi::TPoint up = firstText();
    EXPECT_EQ(PixelAt(title.Left, title.Top), Rgb(gdi::clWhite)) << "raised";
    ASSERT_FALSE(downs.empty());
    EXPECT_FALSE(downs.back());
    wm::testing::InputInjector input(*app);
    input.moveTo(grid->Handle(), {title.Left + 20, title.Top + 4});
    input.press();
    app->pump();
    ASSERT_TRUE(grid->TitleButtonDown());
    SavePng("grid_pressed_title_button");
    EXPECT_TRUE(downs.back());
    EXPECT_NE(PixelAt(title.Left, title.Top), Rgb(gdi::clWhite)) << "sunken";
    const gdi::TPoint down = firstText();
    EXPECT_EQ(down.X, up.X + 1);
    EXPECT_EQ(down.Y, up.Y + 1);
    EXPECT_EQ(PixelAt(title.Left + 3, title.Bottom - 3), Rgb(gdi::clLime)) << "the handler's background";
    // The handler's sort marker: a glyph at the title's right end, though the column has none.
    const std::string marker =
        Pixels({title.Right - 16, title.Top + 2, title.Right - 2, title.Bottom - 2}, kGridColors);
    EXPECT_NE(marker.find_first_not_of("l\n"), std::string::npos) << marker;
    EXPECT_EQ(dates->Title()->SortMarker(), smNoneEh);
    input.release();
    app->pump();
    EXPECT_FALSE(grid->TitleButtonDown());
    EXPECT_EQ(PixelAt(title.Left, title.Top), Rgb(gdi::clWhite)) << "raised again";
    EXPECT_EQ(firstText().Y, up.Y);
}
