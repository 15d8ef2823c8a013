// The grid cell editor's recent-text list on a real table: typing into a cell of a column with an active list drops
// the fitting texts under the cell, Down and Enter take one into the cell (and the row posts it), Escape closes the
// list and keeps the typed text and the row; a text posted from the cell joins the column's list; a PNG of it open.
#include "GridTestSupport.h"

#include "grid/DBGridEhInplace.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Window.h"

using gridtest::GridTest;

namespace {

class GridEditorMRU : public gridtest::GridAppTest {
protected:
    // A table of cities in a grid whose first column keeps recent texts; the grid has the focus.
    db::TQuery& Cities() {
        db::TQuery& q =
            OpenTable("ldData", "Cities", "Name char(20), Pop integer", {{"Oslo", "700"}, {"Bergen", "280"}});
        grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
        PlaceGrid(300, 160);
        grid->Columns()->GetColumn(0)->SetWidth(120);
        TMRUListEh* mru = grid->Columns()->GetColumn(0)->MRUList();
        mru->SetActive(true);
        for (const char* text : {"Stavanger", "Tromso", "Trondheim", "Skien"}) mru->Add(text);
        host->Show();
        grid->SetFocus();
        app->pump();
        return q;
    }
    TDBGridInplaceEdit* Editor() { return dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor()); }
    bool ListShows() {
        TDBGridInplaceEdit* editor = Editor();
        return editor && editor->MRUListDroppedDown() && wm::IsWindowVisible(editor->MRUListControl()->Handle());
    }
};

} // namespace

TEST_F(GridEditorMRU, TypingInACellDropsTheFittingTextsAndEnterTakesOne) {
    db::TQuery& q = Cities();
    wm::testing::InputInjector input(*app);
    input.type("t");
    ASSERT_NE(Editor(), nullptr);
    ASSERT_TRUE(ListShows());
    TMRUListboxEh* list = Editor()->MRUListControl();
    ASSERT_EQ(list->Items()->Count(), 2);
    EXPECT_EQ(list->Items()->Get(0), "Tromso");
    EXPECT_EQ(list->Items()->Get(1), "Trondheim");
    // Under the cell's text, never holding the focus.
    const gdi::TRect edit = ScreenRect(Editor()->Handle());
    const gdi::TRect drop = ScreenRect(list->Handle());
    EXPECT_GE(drop.Top, edit.Bottom - 2);
    EXPECT_LE(drop.Top, edit.Bottom);
    EXPECT_NEAR(drop.Left, edit.Left, 3);
    EXPECT_EQ(wm::GetFocus(), Editor()->Handle());
    input.type("ron");
    EXPECT_EQ(list->Items()->Count(), 1);
    input.tap(wm::VK_DOWN);
    input.tap(wm::VK_RETURN);
    EXPECT_FALSE(ListShows());
    EXPECT_EQ(Editor()->Text(), "Trondheim");
    EXPECT_TRUE(q.State() == db::dsEdit) << "Enter closed the list, not the row";
    input.tap(wm::VK_RETURN);
    app->pump();
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Trondheim");

    // Erasing back to nothing closes the list; Escape closes it and keeps the typed text.
    input.tap(wm::VK_F2);
    Editor()->SelectAll();
    input.type("s");
    ASSERT_TRUE(ListShows());
    input.tap(wm::VK_BACK);
    EXPECT_FALSE(ListShows());
    input.type("s");
    ASSERT_TRUE(ListShows());
    input.tap(wm::VK_ESCAPE);
    EXPECT_FALSE(ListShows());
    EXPECT_EQ(Editor()->Text(), "s");
}

TEST_F(GridEditorMRU, APostedCellTextJoinsTheColumnsList) {
    db::TQuery& q = Cities();
    wm::testing::InputInjector input(*app);
    input.type("Bodo");
    ASSERT_FALSE(Editor()->MRUListDroppedDown()) << "no recent text begins with Bodo";
    input.tap(wm::VK_RETURN);
    app->pump();
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Bodo");
    TMRUListEh* mru = grid->Columns()->GetColumn(0)->MRUList();
    EXPECT_EQ(mru->Items()->Get(mru->Items()->Count() - 1), "Bodo");
    EXPECT_EQ(grid->Columns()->GetColumn(1)->MRUList()->Items()->Count(), 0) << "a column without an active list";
}

// A list the user sized with its grip keeps that size: the column's list takes its rows and width, and the next
// drop-down is as wide.
TEST_F(GridEditorMRU, AListSizedWithItsGripKeepsItsSize) {
    Cities();
    wm::testing::InputInjector input(*app);
    input.type("t");
    ASSERT_TRUE(ListShows());
    TMRUListboxEh* list = Editor()->MRUListControl();
    TSizeGripEh* grip = list->SizeGrip();
    ASSERT_TRUE(grip->GetVisible());
    ASSERT_EQ(grip->Position(), sgpBottomRight);
    const int width = list->Width();
    const int item = list->ItemHeight();
    const gdi::TPoint start = grip->ClientToScreen({grip->Width() - 2, grip->Height() - 2});
    input.moveTo(start);
    input.press();
    input.moveTo({start.X + 50, start.Y + 2 * item});
    input.release();
    app->pump();
    EXPECT_EQ(list->Width(), width + 50);
    EXPECT_EQ(list->RowCount(), 4);
    TMRUListEh* mru = grid->Columns()->GetColumn(0)->MRUList();
    EXPECT_EQ(mru->Rows(), 4);
    EXPECT_EQ(mru->Width, width + 50);
    input.tap(wm::VK_ESCAPE);
    ASSERT_FALSE(ListShows());
    input.type("r");
    ASSERT_TRUE(ListShows());
    EXPECT_EQ(list->Width(), width + 50) << "dropped again as wide as the user made it";
}

// The wheel over an open list scrolls the list a row a notch and leaves the grid's record alone; the list's own
// scroll bar follows and stops at the grip.
TEST_F(GridEditorMRU, TheWheelScrollsTheOpenListAndItsBarStopsAtTheGrip) {
    db::TQuery& q = Cities();
    TMRUListEh* mru = grid->Columns()->GetColumn(0)->MRUList();
    for (const char* text : {"Sandnes", "Sarpsborg", "Sogndal", "Sola", "Steinkjer"}) mru->Add(text);
    mru->SetRows(3);
    wm::testing::InputInjector input(*app);
    input.type("s");
    ASSERT_TRUE(ListShows());
    TMRUListboxEh* list = Editor()->MRUListControl();
    ASSERT_EQ(list->Items()->Count(), 7);
    ASSERT_EQ(list->TopIndex(), 0);
    vcl::TScrollBar* bar = list->ScrollBar();
    TSizeGripEh* grip = list->SizeGrip();
    ASSERT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(bar->Top() + bar->Height(), list->ClientHeight() - grip->Height());
    EXPECT_FALSE(grip->TriangleWindow()) << "a square closes the bar's end";

    const int record = q.RecNo();
    input.moveTo(grid->Handle(), {250, 5}); // over the grid's title, beside the list
    input.wheel(-wm::WHEEL_DELTA);
    app->pump();
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(bar->Position(), 1);
    input.wheel(-wm::WHEEL_DELTA);
    input.wheel(wm::WHEEL_DELTA);
    app->pump();
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_TRUE(ListShows());
    EXPECT_EQ(q.RecNo(), record) << "the grid did not scroll";
    EXPECT_EQ(Editor()->Text(), "s");
    app->pump();
    const gdi::Bitmap* shown = app->surface(list->Handle());
    ASSERT_NE(shown, nullptr);
    gdi::Bitmap picture(shown->Width() * 3, shown->Height() * 3, 32);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, shown->GetPixel(x / 3, y / 3));
    gdi::testing::SaveTestPng(picture, "grid_editor_mru_scrolled");

    // Narrowed to texts that all fit: no bar, and the grip is a triangle again.
    input.type("ol");
    ASSERT_TRUE(ListShows());
    EXPECT_FALSE(bar->Visible());
    EXPECT_TRUE(grip->TriangleWindow());
}

TEST_F(GridEditorMRU, TheCellWithItsListOpenAsItLooks) {
    Cities();
    wm::testing::InputInjector input(*app);
    input.type("s");
    input.tap(wm::VK_DOWN);
    ASSERT_TRUE(ListShows());
    app->pump();
    TMRUListboxEh* list = Editor()->MRUListControl();
    gdi::Bitmap* surface = app->surface(list->Handle());
    ASSERT_NE(surface, nullptr);
    int highlighted = 0;
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x)
            highlighted += surface->GetPixel(x, y) == gdi::ColorToRGB(gdi::clHighlight);
    EXPECT_GT(highlighted, list->ItemHeight() * list->ClientWidth() / 2) << "the chosen row";

    SaveDropDownPicture(host->Handle(), list->Handle(), "grid_editor_mru_list");
}
