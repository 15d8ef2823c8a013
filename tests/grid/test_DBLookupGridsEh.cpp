// The lookup grid on the headless window layer and real SQLite tables: rows and height arithmetic, choosing by keys
// with and without the special row, a key outside the list, the mouse with its accelerating auto-scroll, keyboard
// search and its reset, a moved column taking its special-row cell along, a key field of another table written, and
// a 100,000-row list scrolled by keys, the wheel and the thumb.
#include "GeneratedTicketTable.h"
#include "GridTestSupport.h"

#include "grid/DBLookupGridsEh.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/Input.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class DBLookupGridTest : public gridtest::GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        injector.emplace(*app);
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 320, 400);
        list = new TDBLookupGridEh(form);
        list->SetParent(form);
        list->Font()->SetName(gdi::kTestFontName);
        list->Font()->SetHeight(-13);
        list->SetBounds(10, 20, 200, 100);
        listSource.reset(new db::TDataSource(nullptr));
    }
    void TearDown() override {
        vcl::Free(form);
        listSource.reset();
        fruits.reset();
        GridTest::TearDown();
    }
    // Fruits(Id, Name) with the rows given, listed by Name with the key Id.
    void OpenFruits(const dbtest::Rows& rows) {
        Exec("ldData", {"create table Fruits (Id integer, Name char(20))"});
        fruits = std::make_unique<db::TQuery>();
        fruits->DatabaseName = "ldData";
        fruits->RequestLive = true;
        fruits->SQL().Add("select * from Fruits");
        fruits->Open();
        AppendRows(*fruits, rows);
        fruits->First();
        listSource->SetDataSet(fruits.get());
        list->SetKeyField("Id");
        list->SetListField("Name");
        list->SetListSource(listSource.get());
    }
    void Show() {
        form->Show();
        app->pump();
        wm::SetActiveWindow(form->Handle());
        app->pump();
    }
    const dbtest::Rows kSix{{"1", "Apple"},  {"2", "Apricot"}, {"3", "Banana"},
                            {"4", "Cherry"}, {"5", "Damson"},  {"6", "Elder"}};
    int Key() { return list->KeyValue().AsInteger(); }
    void Press(uint16_t key) {
        uint16_t k = key;
        list->Perform(wm::WM_KEYDOWN, k, 0);
    }

    std::optional<wm::testing::InputInjector> injector;
    vcl::TForm* form = nullptr;
    TDBLookupGridEh* list = nullptr;
    vcl::TObjectPtr<db::TDataSource> listSource;
    std::unique_ptr<db::TQuery> fruits;
};

TEST_F(DBLookupGridTest, RowCountAndHeightFollowEachOther) {
    OpenFruits(kSix);
    Show();
    const int border = list->GetBorderSize(), row = list->GetDataRowHeight();
    struct Case {
        int asked, rows;
    } cases[] = {{0, 1}, {3, 3}, {250, 100}};
    for (const Case& c : cases) {
        list->SetListRowCount(c.asked);
        EXPECT_EQ(list->ListRowCount(), c.rows) << c.asked;
        EXPECT_EQ(list->Height(), border + c.rows * row) << c.asked;
    }
    // A height between rows is cut to whole rows; titles and the special row add their own height.
    list->SetBounds(10, 20, 200, border + 4 * row + row / 2);
    EXPECT_EQ(list->ListRowCount(), 4);
    EXPECT_EQ(list->Height(), border + 4 * row);
    list->SpecRow()->SetVisible(true);
    list->SetShowTitles(true);
    list->SetListRowCount(4);
    EXPECT_EQ(list->Height(), border + list->RowHeights(0) + list->GetSpecRowHeight() + 4 * row);
    EXPECT_EQ(list->VisibleDataRowCount(), 4);
}

// With titles the list is as tall as its title row and its rows: the line under the titles counts only where row lines
// are drawn, and the last row ends at the list's bottom edge, with no blank line below it.
TEST_F(DBLookupGridTest, AListWithTitlesIsAsTallAsItsTitleAndItsRows) {
    OpenFruits(kSix);
    Show();
    list->SetShowTitles(true);
    const int border = list->GetBorderSize(), line = list->GridLineWidth();
    for (bool rowLines : {false, true}) {
        SCOPED_TRACE(rowLines ? "row lines" : "no row lines");
        list->SetLookupOptions(rowLines ? TDBLookupGridEhOptions{dlgColLinesEh, dlgRowLinesEh}
                                        : TDBLookupGridEhOptions{dlgColLinesEh});
        list->SetListRowCount(3);
        const int title = list->RowHeights(0), row = list->DefaultRowHeight();
        const int lines = rowLines ? line : 0;
        EXPECT_EQ(list->Height(), border + title + lines + 3 * (row + lines));
        EXPECT_EQ(list->VisibleDataRowCount(), 3);
        const gdi::TRect last = list->CellRect(list->IndicatorOffset(), list->TopDataOffset() + 2);
        EXPECT_EQ(last.Bottom + lines, list->ClientHeight()) << "the third row ends at the bottom edge";
    }
}

// The drop-down tells its owner of a key the user chooses, by a key or by a press of the mouse on a row, and of none
// set from code.
TEST_F(DBLookupGridTest, TheDropDownTellsItsOwnerOfAKeyTheUserChoosesByKeyOrMousePress) {
    OpenFruits(kSix);
    Show();
    auto* popup = new TPopupDataGridEh(form);
    popup->Font()->SetName(gdi::kTestFontName);
    popup->Font()->SetHeight(-13);
    popup->SetKeyField("Id");
    popup->SetListField("Name");
    popup->SetListSource(listSource.get());
    popup->SetBounds(10, 150, 200, 120);
    popup->SetVisible(true);
    app->pump();
    int notices = 0;
    popup->OnUserKeyValueChange = [&](vcl::TObject*) { ++notices; };
    popup->SetKeyValue(rtl::Variant(1));
    EXPECT_EQ(notices, 0) << "a key set from code";
    uint16_t down = wm::VK_DOWN;
    popup->HandleKey(down, {});
    EXPECT_EQ(popup->KeyValue().AsInteger(), 2);
    EXPECT_EQ(notices, 1) << "a key chosen by a key";
    const gdi::TRect fourth = popup->CellRect(popup->IndicatorOffset(), popup->TopDataOffset() + 3);
    const wm::LPARAM at = wm::MAKELPARAM((fourth.Left + fourth.Right) / 2, (fourth.Top + fourth.Bottom) / 2);
    wm::SendMessage(popup->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, at);
    EXPECT_EQ(popup->KeyValue().AsInteger(), 4);
    EXPECT_EQ(notices, 2) << "a key chosen by a press of the mouse";
    wm::SendMessage(popup->Handle(), wm::WM_LBUTTONUP, 0, at);
    EXPECT_EQ(notices, 2) << "the release chooses the same key again";
}

TEST_F(DBLookupGridTest, ArrowsStepAndTheSpecialRowSitsAboveTheFirstRecord) {
    OpenFruits(kSix);
    list->SpecRow()->SetCellsText("(none)");
    list->SpecRow()->SetVisible(true);
    Show();
    list->SetKeyValue(rtl::Variant(2));
    Press(wm::VK_DOWN);
    EXPECT_EQ(Key(), 3);
    Press(wm::VK_UP);
    Press(wm::VK_UP);
    EXPECT_EQ(Key(), 1);
    // Up on the first record chooses the special row; Down from it the first record again.
    Press(wm::VK_UP);
    EXPECT_TRUE(rtl::VarIsNull(list->KeyValue()));
    EXPECT_TRUE(list->SpecRow()->Selected);
    Press(wm::VK_DOWN);
    EXPECT_EQ(Key(), 1);
    EXPECT_FALSE(list->SpecRow()->Selected);
    Press(wm::VK_END);
    EXPECT_EQ(Key(), 6);
    Press(wm::VK_HOME);
    EXPECT_EQ(Key(), 1);
}

TEST_F(DBLookupGridTest, AKeyOutsideTheListShowsTheSpecialRowOnlyWhenAskedTo) {
    OpenFruits(kSix);
    list->SpecRow()->SetVisible(true);
    Show();
    fruits->Last();
    list->SetKeyValue(rtl::Variant(99));
    EXPECT_TRUE(list->SpecRow()->Selected);
    list->SpecRow()->SetShowIfNotInKeyList(false);
    list->SetKeyValue(rtl::Variant(98));
    EXPECT_FALSE(list->SpecRow()->Selected);
    EXPECT_EQ(fruits->RecNo(), 1);      // the list shows its first record ...
    EXPECT_EQ(list->GetKeyIndex(), -1); // ... and no row is the chosen one
    EXPECT_FALSE(list->CanDrawFocusRow());
}

// The chosen special row's focus frame stands round the row where it shows: in a list reading right to left, round
// the cells at the right edge, and none over the empty part on the left.
TEST_F(DBLookupGridTest, TheSpecialRowsFocusFrameStandsWhereTheRowShowsRightToLeft) {
    OpenFruits(kSix);
    list->Columns()->GetColumn(0)->SetWidth(80);
    list->SpecRow()->SetCellsText("(none)");
    list->SpecRow()->SetVisible(true);
    list->SetColor(gdi::clAqua);
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        list->SetBiDiMode(rightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
        Show();
        list->SelectSpecRow();
        list->Invalidate();
        app->pump();
        ASSERT_TRUE(list->SpecRow()->Selected);
        const gdi::Bitmap& surface = *app->surface(form->Handle());
        const gdi::TPoint at = list->ClientToScreen({0, 0});
        wm::TRect window{};
        wm::GetWindowRect(form->Handle(), &window);
        const int dx = at.X - window.Left, dy = at.Y - window.Top;
        // The special row's cell where it shows, and the empty part of its line beside it.
        const gdi::TRect cell = list->ShownRect(list->CellRect(0, list->TopDataOffset() - 1));
        const int emptyLeft = rightToLeft ? 0 : cell.Right + 1,
                  emptyRight = rightToLeft ? cell.Left - 1 : list->ClientWidth();
        ASSERT_GT(emptyRight - emptyLeft, 50);
        // The frame's dots on the cell's top and bottom lines, over the highlight; the empty part all the list's
        // colour.
        int dots = 0, stray = 0;
        for (int y : {cell.Top, cell.Bottom - 1}) {
            for (int x = cell.Left + 1; x < cell.Right - 1; ++x)
                dots += surface.GetPixel(dx + x, dy + y) != gdi::ColorToRGB(gdi::clHighlight);
            for (int x = emptyLeft; x < emptyRight; ++x)
                stray += surface.GetPixel(dx + x, dy + y) != gdi::ColorToRGB(gdi::clAqua);
        }
        EXPECT_GT(dots, 40) << "the frame round the row";
        EXPECT_EQ(stray, 0) << "no frame over the empty part";
        if (rightToLeft) {
            // Three times as large, to see the frame's dots.
            gdi::Bitmap shown(3 * list->ClientWidth(), 3 * list->ClientHeight(), 32);
            for (int y = 0; y < shown.Height(); ++y)
                for (int x = 0; x < shown.Width(); ++x) shown.SetPixel(x, y, surface.GetPixel(dx + x / 3, dy + y / 3));
            gdi::testing::SaveTestPng(shown, "lookup_grid_special_row_right_to_left");
        }
    }
}

TEST_F(DBLookupGridTest, DraggingAboveTheListScrollsFasterTheFurtherAway) {
    OpenFruits(kSix);
    list->SetListRowCount(3);
    Show();
    EXPECT_EQ(TDBLookupGridEh::AutoScrollInterval(1), 185);
    EXPECT_EQ(TDBLookupGridEh::AutoScrollInterval(10), 50);
    EXPECT_EQ(TDBLookupGridEh::AutoScrollInterval(14), 0);
    // Press on the last row on screen, drag below the list: the list follows the pointer, then scrolls by itself.
    const gdi::TRect third = list->CellRect(0, list->TopDataOffset() + 2);
    injector->moveTo(list->Handle(), {third.Left + 5, third.Top + 2});
    injector->press();
    EXPECT_EQ(Key(), 3);
    EXPECT_TRUE(list->MouseTracking());
    injector->moveTo(list->Handle(), {third.Left + 5, list->ClientHeight()});
    EXPECT_TRUE(list->TimerActive());
    EXPECT_EQ(list->TimerInterval(), 185);
    const int before = Key();
    app->advance(200);
    app->pump();
    EXPECT_GT(Key(), before);
    injector->moveTo(list->Handle(), {third.Left + 5, list->ClientHeight() + 9});
    EXPECT_EQ(list->TimerInterval(), 50);
    injector->moveTo(list->Handle(), {third.Left + 5, third.Top + 2});
    EXPECT_FALSE(list->TimerActive());
    injector->release();
    EXPECT_FALSE(list->MouseTracking());
}

TEST_F(DBLookupGridTest, KeyboardSearchStartsAfreshAfterTwoSeconds) {
    OpenFruits(kSix);
    Show();
    list->ProcessSearchKey(U'a');
    list->ProcessSearchKey(U'p');
    list->ProcessSearchKey(U'r');
    EXPECT_EQ(list->SearchText(), "apr");
    EXPECT_EQ(Key(), 2);
    app->advance(2001);
    list->ProcessSearchKey(U'c');
    EXPECT_EQ(list->SearchText(), "c");
    EXPECT_EQ(Key(), 4);
    list->ProcessSearchKey(U'x'); // not found: the text grows, the key stays
    EXPECT_EQ(list->SearchText(), "cx");
    EXPECT_EQ(Key(), 4);
    list->ProcessSearchKey(27);
    EXPECT_EQ(list->SearchText(), "");
}

TEST_F(DBLookupGridTest, AMovedColumnTakesItsSpecialRowCellAlong) {
    OpenFruits(kSix);
    list->SetListField("Id;Name");
    list->SpecRow()->SetCellsText("0;(none)");
    list->SpecRow()->SetVisible(true);
    list->SetListFieldIndex(1);
    Show();
    ASSERT_EQ(list->Columns()->Count(), 2);
    const int first = list->IndicatorOffset();
    list->MoveColumn(first, first + 1);
    EXPECT_EQ(list->Columns()->GetColumn(0)->FieldName(), "Name");
    EXPECT_EQ(list->SpecRow()->GetCellText(0), "(none)");
    EXPECT_EQ(list->SpecRow()->GetCellText(1), "0");
    EXPECT_EQ(list->ListFieldIndex(), 0);
    EXPECT_EQ(list->ListField(), "Name;Id");
}

TEST_F(DBLookupGridTest, AColumnMovedByItsIndexKeepsItsPlaceThroughTheNextLayout) {
    OpenFruits(kSix);
    list->SetListField("Id;Name");
    list->SpecRow()->SetCellsText("0;(none)");
    list->SpecRow()->SetVisible(true);
    Show();
    ASSERT_EQ(list->Columns()->Count(), 2);
    list->Columns()->GetColumn(1)->SetIndex(0);
    EXPECT_EQ(list->ListField(), "Name;Id");
    EXPECT_EQ(list->ListFieldIndex(), 1); // the shown field (Id) moved to the second place
    EXPECT_EQ(list->SpecRow()->CellsText(), "\"(none)\";\"0\"");
    // A later layout (a special-row change re-lays the grid out) builds the default columns in the moved order.
    list->SpecRow()->SetColor(gdi::clYellow);
    list->LayoutChanged();
    EXPECT_EQ(list->Columns()->GetColumn(0)->FieldName(), "Name");
    EXPECT_EQ(list->Columns()->GetColumn(1)->FieldName(), "Id");
}

TEST_F(DBLookupGridTest, ASpecialRowCellIsTheColumnsOwnOnceSet) {
    OpenFruits(kSix);
    list->SetListField("Id;Name");
    list->SpecRow()->SetCellsText("0;(none)");
    list->SpecRow()->SetColor(gdi::clYellow);
    list->SpecRow()->SetVisible(true);
    Show();
    auto* id = dynamic_cast<TDBLookupGridColumnEh*>(list->Columns()->GetColumn(0));
    auto* name = dynamic_cast<TDBLookupGridColumnEh*>(list->Columns()->GetColumn(1));
    ASSERT_TRUE(id && name);
    // Unset, the cell reads the special row: its cell at the column's index, its colour and font.
    EXPECT_EQ(id->SpecCell()->Text(), "0");
    EXPECT_EQ(name->SpecCell()->Text(), "(none)");
    EXPECT_EQ(name->SpecCell()->Color(), gdi::clYellow);
    EXPECT_EQ(name->SpecCell()->Font()->Height(), list->SpecRow()->Font()->Height());
    EXPECT_FALSE(name->SpecCell()->TextAssigned() || name->SpecCell()->ColorAssigned() ||
                 name->SpecCell()->FontAssigned());
    // Set, it keeps its own values whatever the row says; a font change marks the font its own.
    name->SpecCell()->SetColor(gdi::clRed);
    name->SpecCell()->SetText("-");
    name->SpecCell()->Font()->SetHeight(-20);
    list->SpecRow()->SetCellsText("9;(nothing)");
    list->SpecRow()->Font()->SetHeight(-9);
    EXPECT_EQ(name->SpecCell()->Text(), "-");
    EXPECT_EQ(id->SpecCell()->Text(), "9");
    EXPECT_EQ(name->SpecCell()->Font()->Height(), -20);
    EXPECT_EQ(id->SpecCell()->Font()->Height(), -9);
    EXPECT_TRUE(name->SpecCell()->TextAssigned() && name->SpecCell()->ColorAssigned() &&
                name->SpecCell()->FontAssigned());

    // The row paints each cell in its column's colour (while a record, not the row, is chosen).
    list->SetKeyValue(rtl::Variant(3));
    list->Invalidate();
    app->pump();
    gdi::Bitmap* surface = app->surface(form->Handle());
    ASSERT_NE(surface, nullptr);
    // A point of the list's client area in the form's surface.
    auto pixel = [&](int X, int Y) {
        const gdi::TPoint screen = list->ClientToScreen({X, Y});
        wm::TRect window{};
        wm::GetWindowRect(form->Handle(), &window);
        return surface->GetPixel(screen.X - window.Left, screen.Y - window.Top);
    };
    const int specRow = list->TopDataOffset() - 1;
    const gdi::TRect idCell = list->CellRect(list->IndicatorOffset(), specRow);
    const gdi::TRect nameCell = list->CellRect(list->IndicatorOffset() + 1, specRow);
    EXPECT_EQ(pixel(nameCell.Right - 3, nameCell.Bottom - 2), gdi::ColorToRGB(gdi::clRed));
    EXPECT_EQ(pixel(idCell.Right - 3, idCell.Bottom - 2), gdi::ColorToRGB(gdi::clYellow));

    // A copy takes text and colour as read, and the font only when the source's is its own.
    TGridColumnSpecCellEh copy(nullptr);
    copy.Assign(id->SpecCell());
    EXPECT_EQ(copy.Text(), "9");
    EXPECT_EQ(copy.Color(), gdi::clYellow);
    EXPECT_FALSE(copy.FontAssigned());
    copy.Assign(name->SpecCell());
    EXPECT_EQ(copy.Font()->Height(), -20);
    EXPECT_TRUE(copy.FontAssigned());
    // Published for the form files, stored only when set.
    EXPECT_NE(vcl::GetPropInfo(*name, "SpecCell"), nullptr);
}

TEST_F(DBLookupGridTest, ChoosingWritesTheKeyFieldOfTheBoundRecord) {
    OpenFruits(kSix);
    db::TQuery& baskets = OpenTable("ldData", "Baskets", "Owner char(10), FruitId integer", {{"Ann", "5"}});
    list->SetKeyDataSource(source.get());
    list->SetDataField("FruitId");
    Show();
    EXPECT_EQ(Key(), 5);
    Press(wm::VK_UP);
    EXPECT_EQ(baskets.State(), db::dsEdit);
    baskets.Post();
    EXPECT_EQ(baskets.FieldByName("FruitId")->AsInteger(), 4);
    EXPECT_EQ(Key(), 4);
    // A list that is the bound dataset itself would go in a circle: refused either way round, and the grid stays as
    // it was (listing the fruits, choosing into the basket).
    EXPECT_THROW(list->SetListSource(source.get()), db::EDatabaseError);
    EXPECT_EQ(list->ListSource(), listSource.get());
    EXPECT_THROW(list->SetKeyDataSource(listSource.get()), db::EDatabaseError);
    EXPECT_EQ(list->KeyDataSource(), source.get());
    EXPECT_THROW(list->SetDataField("Nope"), db::EDatabaseError);
    EXPECT_EQ(list->DataField(), "FruitId");
    EXPECT_THROW(list->SetListField("Nope"), db::EDatabaseError);
    EXPECT_EQ(list->ListField(), "Name");
    EXPECT_THROW(list->SetKeyField("Nope"), db::EDatabaseError);
    EXPECT_EQ(list->KeyField(), "Id");
    fruits->Close();
    EXPECT_NO_THROW(fruits->Open());
    EXPECT_TRUE(list->ListActive());
    Press(wm::VK_UP);
    EXPECT_EQ(baskets.State(), db::dsEdit);
    baskets.Post();
    EXPECT_EQ(baskets.FieldByName("FruitId")->AsInteger(), 3);
    fruits->First();
    EXPECT_EQ(fruits->FieldByName("Name")->AsString(), "Apple");
}

TEST_F(DBLookupGridTest, AHundredThousandRowsScrollByKeysAndTheThumbWithoutWalking) {
    Exec("ldData", {"create table Big (Id integer, Name char(12))"});
    fruits = std::make_unique<db::TQuery>();
    fruits->DatabaseName = "ldData";
    fruits->RequestLive = true;
    fruits->DerivedData = true; // one unsynced batch for the filling
    fruits->SQL().Add("select * from Big");
    fruits->Open();
    constexpr int kRows = 100000;
    for (int i = 1; i <= kRows; ++i) {
        fruits->Append();
        fruits->Fields(0)->SetAsInteger(i);
        fruits->Fields(1)->SetAsString("Item" + std::to_string(i));
        fruits->Post();
    }
    fruits->First();
    listSource->SetDataSet(fruits.get());
    list->SetKeyField("Id");
    list->SetListField("Name");
    list->SetListSource(listSource.get());
    list->SetListRowCount(7);
    Show();
    list->SetKeyValue(rtl::Variant(1));
    wm::SCROLLINFO info{};
    info.fMask = wm::SIF_ALL;
    wm::GetScrollInfo(list->Handle(), wm::SB_VERT, &info);
    EXPECT_EQ(info.nMax, kRows - 1);
    EXPECT_EQ(info.nPage, 7u);
    EXPECT_EQ(info.nPos, 0);
    Press(wm::VK_NEXT);
    EXPECT_EQ(Key(), 7);
    Press(wm::VK_END);
    EXPECT_EQ(Key(), kRows);
    wm::GetScrollInfo(list->Handle(), wm::SB_VERT, &info);
    EXPECT_EQ(info.nPos, kRows - 7);
    // The thumb dragged to the middle: record 50,001 becomes the top row, the key stays.
    list->Perform(wm::WM_VSCROLL, wm::MAKEWPARAM(wm::SB_THUMBTRACK, 50000), 0);
    EXPECT_EQ(fruits->RecNo() - list->DataLink()->ActiveRecord(), 50001);
    EXPECT_EQ(Key(), kRows);
    // A line down scrolls by one row.
    list->Perform(wm::WM_VSCROLL, wm::MAKEWPARAM(wm::SB_LINEDOWN, 0), 0);
    EXPECT_EQ(fruits->RecNo() - list->DataLink()->ActiveRecord(), 50002);
    Press(wm::VK_HOME);
    EXPECT_EQ(Key(), 1);
}

// A list without record numbers: whether it stands at its start is known only from a move that could not go back.
// Up on its first record still chooses the special row at once, and the scroll bar stands for start, middle and end.
TEST_F(DBLookupGridTest, AListWithoutRecordNumbersReachesTheSpecialRowAndShowsWhereItIs) {
    gridtest::TGeneratedTicketTable tickets(7); // PK6 06..12: the last numbers of the first seven tickets
    tickets.Sequenced = false;
    tickets.Open();
    listSource->SetDataSet(&tickets);
    list->SetKeyField("PK6");
    list->SetListField("PK6");
    list->SetListSource(listSource.get());
    list->SpecRow()->SetCellsText("(none)");
    list->SpecRow()->SetVisible(true);
    list->SetListRowCount(3);
    Show();
    auto key = [&] { return rtl::VarToStr(list->KeyValue()); };
    auto barPos = [&] {
        wm::SCROLLINFO info{};
        info.fMask = wm::SIF_ALL;
        wm::GetScrollInfo(list->Handle(), wm::SB_VERT, &info);
        EXPECT_EQ(info.nMax, 4);
        return info.nPos;
    };
    list->SetKeyValue(rtl::Variant("07"));
    Press(wm::VK_UP);
    EXPECT_EQ(key(), "06");
    Press(wm::VK_UP);
    EXPECT_TRUE(list->SpecRow()->Selected);
    EXPECT_TRUE(rtl::VarIsNull(list->KeyValue()));
    Press(wm::VK_DOWN);
    EXPECT_EQ(key(), "06");
    EXPECT_EQ(barPos(), 0);
    Press(wm::VK_DOWN);
    Press(wm::VK_DOWN);
    Press(wm::VK_DOWN);
    EXPECT_EQ(key(), "09");
    EXPECT_EQ(barPos(), 2);
    Press(wm::VK_END);
    EXPECT_EQ(key(), "12");
    EXPECT_EQ(barPos(), 4);
    list->SetListSource(nullptr);
}

// A key that changes from outside ends a keyboard search, also when the list's record does not move (the special
// row is chosen); the search's own move to the record it found does not end it.
TEST_F(DBLookupGridTest, AKeyChangedFromOutsideEndsTheInplaceSearch) {
    OpenFruits(kSix);
    list->SpecRow()->SetCellsText("(none)");
    list->SpecRow()->SetVisible(true);
    Show();
    list->SetKeyValue(rtl::Variant(4));
    list->StartInplaceSearch("Ch", -1, inpsFromFirstEh);
    ASSERT_TRUE(list->InplaceSearching());
    EXPECT_EQ(fruits->FieldByName("Name")->AsString(), "Cherry");
    list->SetKeyValue(rtl::Null());
    EXPECT_TRUE(list->SpecRow()->Selected);
    EXPECT_EQ(fruits->FieldByName("Name")->AsString(), "Cherry");
    EXPECT_FALSE(list->InplaceSearching());
    EXPECT_EQ(list->InplaceSearchText(), "");
}

} // namespace
