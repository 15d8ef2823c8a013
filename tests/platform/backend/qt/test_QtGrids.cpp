// The base grid, the month calendar, a shape and a scroll bar on one form through the Qt backend: shown in a Qt
// window with the pixels the layer drew, the grid's editor open on a cell, saved as a PNG for a person to look at.
#include "QtFormSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdio>

namespace qt_test {
namespace {

using namespace vcl;

class QtGrids : public QtFormTest {
protected:
    QtGrids() { RegisterClasses<TDrawGrid, TMonthCalendar, TShape, TScrollBar>(); }
};

TEST_F(QtGrids, AGridWithAnOpenEditorAndACalendarShowThroughQt) {
    TTestForm* form = showForm("Grids", 60, 40, 560, 260, "bsSingle", R"(  Font.Name = 'Arial'
  Font.Height = -12
  object Grid: TDrawGrid
    Left = 8
    Top = 8
    Width = 300
    Height = 180
    ColCount = 6
    RowCount = 40
    DefaultColWidth = 56
    DefaultRowHeight = 20
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing, goColSizing]
  end
  object Cal: TMonthCalendar
    Left = 320
    Top = 8
    AutoSize = True
  end
  object Shape: TShape
    Left = 8
    Top = 200
    Width = 60
    Height = 40
    Brush.Color = clYellow
    Shape = stRoundRect
  end
  object Bar: TScrollBar
    Left = 80
    Top = 212
    Width = 228
    Max = 40
  end
)");
    auto* grid = find<TDrawGrid>(form, "Grid");
    grid->OnDrawCell = [grid](TObject*, int c, int r, TRect rect, TGridDrawState) {
        char text[32];
        if (r == 0 && c > 0)
            std::snprintf(text, sizeof text, "Col %d", c);
        else if (c == 0 && r > 0)
            std::snprintf(text, sizeof text, "%d", r);
        else if (c > 0 && r > 0)
            std::snprintf(text, sizeof text, "%d", c * 100 + r);
        else
            return;
        grid->Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 2, text);
    };
    grid->OnGetEditText = [](TObject*, int c, int r, std::string& v) { v = std::to_string(c * 100 + r); };
    grid->Invalidate();
    qt::Click(ScreenPointOf(grid, {grid->CellRect(2, 3).Left + 5, grid->CellRect(2, 3).Top + 5}));
    pump();
    qt::KeyClick(form->Handle(), "7");
    pump();
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "7");
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "grid_calendar_qt");
    // The display shows what the layer drew: a grid cell, the calendar's title, the shape.
    ExpectShownAsDrawn(form, shown, {TPoint{30, 60}, TPoint{420, 12}, TPoint{38, 220}});
}

} // namespace
} // namespace qt_test
