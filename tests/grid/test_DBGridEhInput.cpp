// The grid at work on a real draw table: the key tables (arrows, pages, Ctrl+Home/End, Tab and Enter as Tab), insert,
// append and delete with the confirmation answered from the script, editing a number (refusing every character its
// field does) and a date through the in-place editor (typed, and picked from the month calendar), a date the field
// refuses, Escape restoring the row, the keys and typing of the in-place search and what ends it, and the mouse:
// records, a rectangle and columns selected, a column sized and moved by dragging, title buttons (not on a group
// caption).
#include "GridTestSupport.h"

#include "grid/CalculatorEh.h"
#include "grid/DBGridEhInplace.h"
#include "grid/GridConsts.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/rtl/DateTime.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/MonthCal.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <functional>

using gridtest::GridTest;
using wm::testing::InputInjector;

namespace {

class GridInputTest : public GridTest {
protected:
    // Five draws; the grid edits with Enter as Tab, as the drawings editor's grid does.
    void ShowDraws(TDBGridOptions extra = {}, int rows = 5) {
        dbtest::Rows data;
        for (int i = 0; i < rows; ++i)
            data.push_back({std::to_string(i + 1) + "/1/2024", std::to_string(10 + i), std::to_string(20 + i)});
        OpenTable("ldData", "Draws", "Dates date, N1 smallint, N2 smallint", data);
        grid->SetOptions(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
                                        dgTabs, dgConfirmDelete, dgCancelOnExit} +
                         extra);
        grid->SetOptionsEh(grid->OptionsEh() + dghEnterAsTab);
        PlaceGrid(400, 200);
        host->Show();
        grid->SetFocus();
        app->pump();
        input = std::make_unique<InputInjector>(*app);
    }
    // The table as stored, read by a query of its own.
    dbtest::Rows Stored() {
        db::TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add("select * from Draws");
        q.Open();
        return ReadAll(q);
    }
    int RecNo() { return query->RecNo(); }
    int DataCol() { return grid->SelectedIndex(); }
    TDBGridInplaceEdit* Editor() { return dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor()); }
    gdi::TPoint CellCenter(int col, int row) {
        const gdi::TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void Tap(wm::BYTE vk) { input->tap(vk); }
    void Chord(std::initializer_list<wm::BYTE> keys) { input->chord(keys); }
    // F2 on N1 of the first draw opens its pick-list editor, Alt+Down drops the list down (call it under
    // ASSERT_NO_FATAL_FAILURE); the list is then Editor()->PickList().
    void OpenFirstPickList() {
        query->First();
        grid->SetSelectedIndex(1);
        Tap(wm::VK_F2);
        ASSERT_NE(Editor(), nullptr);
        ASSERT_EQ(Editor()->EditStyle(), esPickListBox);
        Chord({wm::VK_MENU, wm::VK_DOWN});
        ASSERT_TRUE(Editor()->ListVisible());
    }
    std::unique_ptr<InputInjector> input;
};

} // namespace

TEST_F(GridInputTest, KeysMoveTheCurrentCellAndRecord) {
    ShowDraws();
    struct Case {
        std::initializer_list<wm::BYTE> keys;
        int recNo;
        int dataCol;
    };
    // Each step starts where the one before ended.
    const Case cases[] = {
        {{wm::VK_DOWN}, 2, 0},
        {{wm::VK_RIGHT}, 2, 1},
        {{wm::VK_END}, 2, 2},
        {{wm::VK_HOME}, 2, 0},
        {{wm::VK_CONTROL, wm::VK_END}, 5, 0},
        {{wm::VK_UP}, 4, 0},
        {{wm::VK_CONTROL, wm::VK_HOME}, 1, 0},
        {{wm::VK_NEXT}, 5, 0},
        {{wm::VK_PRIOR}, 1, 0},
        {{wm::VK_CONTROL, wm::VK_RIGHT}, 1, 2},
        {{wm::VK_CONTROL, wm::VK_LEFT}, 1, 0},
        {{wm::VK_LEFT}, 1, 0}, // nothing left of the first column
        {{wm::VK_UP}, 1, 0},   // nothing above the first record
    };
    int step = 0;
    for (const Case& c : cases) {
        Chord(c.keys);
        EXPECT_EQ(RecNo(), c.recNo) << "step " << step;
        EXPECT_EQ(DataCol(), c.dataCol) << "step " << step;
        ++step;
    }
    EXPECT_EQ(query->State(), db::dsBrowse) << "moving never edits";
}

TEST_F(GridInputTest, TabAndEnterMoveOneCellAndWrapToTheNextRecord) {
    ShowDraws();
    Tap(wm::VK_TAB);
    EXPECT_EQ(DataCol(), 1);
    Tap(wm::VK_RETURN);
    EXPECT_EQ(DataCol(), 2) << "Enter moves exactly one cell, like Tab";
    EXPECT_EQ(RecNo(), 1);
    Tap(wm::VK_RETURN);
    EXPECT_EQ(DataCol(), 0) << "past the last column: the first of the next record";
    EXPECT_EQ(RecNo(), 2);
    Chord({wm::VK_SHIFT, wm::VK_TAB});
    EXPECT_EQ(DataCol(), 2) << "Shift+Tab goes back to the last column of the record before";
    EXPECT_EQ(RecNo(), 1);
    // A read-only column has no tab stop.
    grid->Columns()->GetColumn(1)->SetReadOnly(true);
    Chord({wm::VK_CONTROL, wm::VK_LEFT});
    EXPECT_EQ(DataCol(), 0);
    Tap(wm::VK_TAB);
    EXPECT_EQ(DataCol(), 2);
}

TEST_F(GridInputTest, EnterInTheOpenEditorMovesOneCellAndPostsAtTheRecordsEnd) {
    ShowDraws();
    Tap(wm::VK_TAB); // N1 of the first draw
    input->type("42");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->Visible()) << "typing opens the editor";
    EXPECT_EQ(Editor()->Text(), "42");
    EXPECT_EQ(query->State(), db::dsEdit);
    Tap(wm::VK_RETURN);
    EXPECT_EQ(DataCol(), 2);
    EXPECT_EQ(RecNo(), 1);
    EXPECT_EQ(query->FieldByName("N1")->AsInteger(), 42) << "leaving the cell writes the text into the field";
    EXPECT_EQ(Stored()[0][1], "10") << "but the record is not posted yet";
    input->type("7");
    Tap(wm::VK_RETURN);
    EXPECT_EQ(RecNo(), 2);
    EXPECT_EQ(DataCol(), 0);
    EXPECT_EQ(query->State(), db::dsBrowse);
    const dbtest::Rows rows = Stored();
    EXPECT_EQ(rows[0][1], "42");
    EXPECT_EQ(rows[0][2], "7");
    EXPECT_EQ(rows[1][1], "11") << "nothing else changed";
}

// A number cell takes only the characters its field does, judged whole: a letter with an accent or a CJK one is
// dropped as a Latin one is, not left for the field to refuse when the cell is left.
TEST_F(GridInputTest, ANumberCellDropsEveryCharacterItsFieldRefuses) {
    ShowDraws();
    Tap(wm::VK_TAB); // N1 of the first draw
    input->type("4");
    ASSERT_NE(Editor(), nullptr);
    const struct {
        const char* name;
        const char* text; // UTF-8
        wm::BYTE vk;
    } refused[] = {{"Latin", "x", 'X'}, {"accented", "\xc3\xa9", 'E'}, {"CJK", "\xe4\xb8\xad", 'Z'}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        input->keyDown(c.vk, c.text);
        input->keyUp(c.vk);
        EXPECT_EQ(Editor()->Text(), "4");
    }
    input->type("2");
    Tap(wm::VK_RETURN);
    EXPECT_EQ(query->FieldByName("N1")->AsInteger(), 42);
}

TEST_F(GridInputTest, ADateTheFieldRefusesIsAnErrorAndEscapeRestoresTheRow) {
    ShowDraws();
    Tap(wm::VK_TAB);
    input->type("99");
    Chord({wm::VK_SHIFT, wm::VK_TAB}); // back to the date, N1 written
    input->type("2/30/2024");
    EXPECT_THROW(Tap(wm::VK_TAB), rtl::EConvertError);
    app->pump();
    EXPECT_EQ(query->State(), db::dsEdit) << "nothing is posted";
    EXPECT_EQ(Stored()[0][0], "1/1/2024");
    EXPECT_EQ(Stored()[0][1], "10");
    EXPECT_EQ(DataCol(), 0) << "the cell stays current";
    // Escape puts the record's own text back into the editor, a second Escape cancels the edit.
    Tap(wm::VK_ESCAPE);
    Tap(wm::VK_ESCAPE);
    EXPECT_EQ(query->State(), db::dsBrowse);
    EXPECT_EQ(query->FieldByName("Dates")->Text(), "1/1/2024");
    EXPECT_EQ(query->FieldByName("N1")->AsInteger(), 10) << "the row is as it was";
    EXPECT_EQ(Stored()[0][1], "10");
}

// A refused date stays pending: every way of leaving the record asks the field again, so the record is never posted
// with the other cells' changes but without the date; a corrected date goes in with them.
TEST_F(GridInputTest, ARefusedDateKeepsTheRecordFromBeingPostedWithoutIt) {
    ShowDraws();
    Tap(wm::VK_TAB);
    input->type("99");
    Chord({wm::VK_SHIFT, wm::VK_TAB});
    input->type("2/30/2024");
    EXPECT_THROW(Tap(wm::VK_TAB), rtl::EConvertError);
    const struct {
        const char* what;
        std::function<void()> leave;
    } ways[] = {
        {"Down", [&] { Tap(wm::VK_DOWN); }},
        {"Tab", [&] { Tap(wm::VK_TAB); }},
        {"a click on another record", [&] { input->click(grid->Handle(), CellCenter(2, grid->TopDataOffset() + 2)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        EXPECT_THROW(way.leave(), rtl::EConvertError);
        app->pump();
        EXPECT_EQ(RecNo(), 1);
        EXPECT_EQ(DataCol(), 0);
        EXPECT_EQ(query->State(), db::dsEdit);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->Text(), "2/30/2024") << "the typed text is still there to correct";
        EXPECT_EQ(Stored()[0], (std::vector<std::string>{"1/1/2024", "10", "20"})) << "nothing is posted";
    }
    Editor()->SelectAll();
    input->type("2/29/2024");
    Tap(wm::VK_DOWN);
    EXPECT_EQ(RecNo(), 2);
    EXPECT_EQ(Stored()[0], (std::vector<std::string>{"2/29/2024", "99", "20"}));
}

TEST_F(GridInputTest, InsertAppendAndDeleteWithTheConfirmation) {
    ShowDraws();
    Tap(wm::VK_INSERT);
    EXPECT_EQ(query->State(), db::dsInsert);
    Tap(wm::VK_ESCAPE);
    EXPECT_EQ(query->State(), db::dsBrowse);
    EXPECT_EQ(query->RecordCount(), 5);
    // Down on the last record appends; Down again on the untouched new record does nothing; Up cancels it.
    Chord({wm::VK_CONTROL, wm::VK_END});
    EXPECT_EQ(RecNo(), 5);
    Tap(wm::VK_DOWN);
    EXPECT_EQ(query->State(), db::dsInsert);
    Tap(wm::VK_DOWN);
    EXPECT_EQ(query->State(), db::dsInsert);
    Tap(wm::VK_UP);
    EXPECT_EQ(query->State(), db::dsBrowse);
    EXPECT_EQ(query->RecordCount(), 5);
    EXPECT_EQ(RecNo(), 5);
    // Ctrl+Delete asks first; Cancel keeps the record.
    app->backend().ExpectMessageBox(wm::IDCANCEL, gridmsg::SDeleteRecordQuestion);
    Chord({wm::VK_CONTROL, wm::VK_DELETE});
    EXPECT_EQ(Stored().size(), 5u);
    app->backend().ExpectMessageBox(wm::IDOK, gridmsg::SDeleteRecordQuestion);
    Chord({wm::VK_CONTROL, wm::VK_DELETE});
    ASSERT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Stored().back()[0], "4/1/2024");
    // A read-only grid deletes nothing and asks nothing.
    grid->SetReadOnly(true);
    Chord({wm::VK_CONTROL, wm::VK_DELETE});
    EXPECT_EQ(Stored().size(), 4u);
}

TEST_F(GridInputTest, CtrlDeleteDeletesTheSelectedRecordsAfterAskingForAll) {
    ShowDraws({dgMultiSelect});
    for (int recNo : {1, 3}) {
        query->SetRecNo(recNo);
        grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    query->SetRecNo(4); // the current record is none of them
    app->backend().ExpectMessageBox(wm::IDOK, gridmsg::SDeleteMultipleRecordsQuestion);
    Chord({wm::VK_CONTROL, wm::VK_DELETE});
    const dbtest::Rows rows = Stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "2/1/2024");
    EXPECT_EQ(rows[1][0], "4/1/2024");
}

TEST_F(GridInputTest, ShiftArrowsSelectRecordsAndGoingBackUnselectsThem) {
    ShowDraws({dgMultiSelect, dgRowSelect});
    Chord({wm::VK_SHIFT, wm::VK_DOWN});
    Chord({wm::VK_SHIFT, wm::VK_DOWN});
    EXPECT_EQ(grid->SelectedRows()->Count(), 3) << "the anchor and the two records reached";
    Chord({wm::VK_SHIFT, wm::VK_UP});
    EXPECT_EQ(grid->SelectedRows()->Count(), 2) << "stepping back toward the anchor unselects";
    EXPECT_EQ(RecNo(), 2);
    Tap(wm::VK_DOWN);
    EXPECT_EQ(grid->SelectedRows()->Count(), 0) << "a plain move clears the selection";
}

// A click goes to the cell under the mouse on every record row, the bottom one too when the records fill the grid
// (a filler row below the records comes only with footers); the double click that follows finds that cell selected.
TEST_F(GridInputTest, AClickOrDoubleClickOnTheBottomRowOfAFullGridSelectsTheCellUnderTheMouse) {
    ShowDraws({}, 12); // the twelve months of 2024
    std::vector<int> doubleClicked;
    grid->OnDblClick = [&](vcl::TObject*) { doubleClicked.push_back(grid->SelectedIndex()); };
    const int bottom = grid->RowCount() - 1;
    ASSERT_GT(bottom, 2) << "rows to spare";
    ASSERT_LT(bottom - grid->FixedRows() + 1, 12) << "the records fill the grid";
    const struct {
        int row, dataCol;
        bool twice;
    } cases[] = {{bottom, 2, false}, {1, 0, false}, {bottom, 1, true}, {2, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.dataCol << (c.twice ? ", double" : ""));
        doubleClicked.clear();
        const gdi::TPoint at = CellCenter(grid->DataToRawColumn(c.dataCol), c.row);
        if (c.twice)
            input->doubleClick(grid->Handle(), at);
        else
            input->click(grid->Handle(), at);
        app->pump();
        EXPECT_EQ(RecNo(), c.row - grid->FixedRows() + 1);
        EXPECT_EQ(DataCol(), c.dataCol);
        EXPECT_EQ(doubleClicked, c.twice ? std::vector<int>{c.dataCol} : std::vector<int>{});
        if (grid->EditorMode()) Tap(wm::VK_ESCAPE);
    }
}

TEST_F(GridInputTest, ADateIsTypedOrPickedFromTheMonthCalendar) {
    ShowDraws();
    // Typed.
    input->type("3/5/2024");
    Tap(wm::VK_RETURN);
    EXPECT_EQ(query->FieldByName("Dates")->Text(), "3/5/2024");
    // Picked with the keys: Alt+Down opens the calendar on the cell's date, the arrows move the day, Enter takes it.
    Chord({wm::VK_SHIFT, wm::VK_TAB});
    Tap(wm::VK_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->EditStyle(), esCalendar);
    ASSERT_NE(Editor()->Button(), nullptr);
    EXPECT_TRUE(Editor()->Button()->Visible()) << "a date cell's editor shows the drop-down button";
    Chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(Editor()->ListVisible());
    TPopupMonthCalendarEh* calendar = Editor()->Calendar();
    EXPECT_TRUE(wm::IsWindowVisible(calendar->Handle()));
    EXPECT_EQ(calendar->Date(), rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(wm::GetFocus(), Editor()->Handle()) << "the calendar never takes the focus";
    Tap(wm::VK_RIGHT);
    Tap(wm::VK_DOWN);
    EXPECT_EQ(calendar->Date(), rtl::EncodeDate(2024, 3, 13));
    Tap(wm::VK_RETURN);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_FALSE(wm::IsWindowVisible(calendar->Handle()));
    EXPECT_EQ(query->FieldByName("Dates")->Text(), "3/13/2024") << "a picked date is written at once";
    EXPECT_EQ(Editor()->Text(), "3/13/2024");
    // Escape on the open calendar closes it without taking the day.
    Chord({wm::VK_MENU, wm::VK_DOWN});
    Tap(wm::VK_RIGHT);
    Tap(wm::VK_ESCAPE);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(query->FieldByName("Dates")->Text(), "3/13/2024");
    // Picked with the mouse: the button drops the calendar down, a click on a day takes it.
    const gdi::TRect button = Editor()->Button()->BoundsRect();
    input->click(Editor()->Handle(), {(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2});
    ASSERT_TRUE(Editor()->ListVisible());
    gdi::TPoint day{-1, -1};
    const gdi::TRect client = calendar->ClientRect();
    for (int y = 0; y < client.Bottom && day.X < 0; y += 2)
        for (int x = 0; x < client.Right && day.X < 0; x += 2) {
            wm::MCHITTESTINFO hit;
            hit.pt = {x, y};
            wm::SendMessage(calendar->Handle(), wm::MCM_HITTEST, 0, reinterpret_cast<wm::LPARAM>(&hit));
            if (hit.uHit == wm::MCHT_CALENDARDATE && hit.st.wMonth == 3 && hit.st.wDay == 21) day = {x, y};
        }
    ASSERT_GE(day.X, 0) << "the 21st is on the calendar's page";
    input->click(calendar->Handle(), day);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(query->FieldByName("Dates")->Text(), "3/21/2024");
    // The record is posted when the grid leaves it.
    Tap(wm::VK_DOWN);
    EXPECT_EQ(Stored()[0][0], "3/21/2024");
}

// A press on another control of the window (a tool button that takes no focus) closes the open calendar without
// taking its day; the editor's own drop-down button does not close what it belongs to.
TEST_F(GridInputTest, APressElsewhereOnTheWindowClosesTheCalendarUnused) {
    ShowDraws();
    vcl::TObjectPtr<vcl::TSpeedButton> tool(new vcl::TSpeedButton(host.get()));
    tool->SetParent(host.get());
    tool->SetBounds(0, 205, 40, 20);
    int toolClicks = 0;
    tool->OnClick = [&](vcl::TObject*) { ++toolClicks; };
    Tap(wm::VK_F2);
    ASSERT_NE(Editor(), nullptr);
    const gdi::TRect button = Editor()->Button()->BoundsRect();
    input->click(Editor()->Handle(), {(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2});
    ASSERT_TRUE(Editor()->ListVisible()) << "the editor's own button opens it";
    Tap(wm::VK_RIGHT);
    input->click(host->Handle(), {20, 215});
    EXPECT_EQ(toolClicks, 1);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_FALSE(wm::IsWindowVisible(Editor()->Calendar()->Handle()));
    EXPECT_EQ(query->FieldByName("Dates")->Text(), "1/1/2024") << "the day moved to is not taken";
}

TEST_F(GridInputTest, ClicksOnTheIndicatorSelectRecords) {
    ShowDraws({dgMultiSelect});
    const wm::HWND h = grid->Handle();
    const int top = grid->TopDataOffset();
    input->click(h, CellCenter(0, top + 1));
    EXPECT_EQ(RecNo(), 2);
    EXPECT_EQ(grid->SelectedRows()->Count(), 1);
    EXPECT_TRUE(grid->SelectedRows()->CurrentRowSelected());
    input->keyDown(wm::VK_CONTROL);
    input->click(h, CellCenter(0, top + 3));
    input->keyUp(wm::VK_CONTROL);
    EXPECT_EQ(RecNo(), 4);
    EXPECT_EQ(grid->SelectedRows()->Count(), 2) << "Ctrl adds a record";
    input->keyDown(wm::VK_SHIFT);
    input->click(h, CellCenter(0, top + 4));
    input->keyUp(wm::VK_SHIFT);
    EXPECT_EQ(grid->SelectedRows()->Count(), 3) << "Shift extends from the current record";
    input->click(h, CellCenter(0, top));
    EXPECT_EQ(grid->SelectedRows()->Count(), 1) << "a plain click starts again";
    // The indicator's title cell clears a selection, then selects everything, then nothing again.
    app->advance(1000);
    input->click(h, CellCenter(0, 0));
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
    app->advance(1000);
    input->click(h, CellCenter(0, 0));
    EXPECT_EQ(grid->Selection()->SelectionType(), gstAll);
    app->advance(1000);
    input->click(h, CellCenter(0, 0));
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
}

TEST_F(GridInputTest, DraggingOverCellsSelectsARectangleAndTheTitleBandSelectsColumns) {
    ShowDraws({dgMultiSelect});
    const wm::HWND h = grid->Handle();
    const int top = grid->TopDataOffset();
    input->drag(InputInjector::screenPoint(h, CellCenter(1, top)),
                InputInjector::screenPoint(h, CellCenter(2, top + 2)), 4);
    ASSERT_EQ(grid->Selection()->SelectionType(), gstRectangle);
    const vcl::TGridRect r = grid->Selection()->Rect()->SelectionToGridRect();
    EXPECT_EQ(r.Left, 1);
    EXPECT_EQ(r.Right, 2);
    EXPECT_EQ(r.Top, top);
    EXPECT_EQ(r.Bottom, top + 2);
    EXPECT_EQ(RecNo(), 3);
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible()) << "no editor over a selection";
    // The lowest pixels of a title select its column (the pointer shows the down arrow there); Shift adds the next.
    const gdi::TRect title = grid->CellRect(1, 0);
    const gdi::TPoint band{(title.Left + title.Right) / 2, title.Bottom - 2};
    EXPECT_EQ(grid->CursorAt(band.X, band.Y), crDownArrowEh);
    EXPECT_EQ(grid->CursorAt(band.X, title.Top + 1), vcl::crDefault);
    EXPECT_EQ(grid->CursorAt(CellCenter(0, top).X, CellCenter(0, top).Y), crRightArrowEh);
    input->click(h, band);
    ASSERT_EQ(grid->Selection()->SelectionType(), gstColumns);
    input->keyDown(wm::VK_SHIFT);
    input->click(h, {(grid->CellRect(3, 0).Left + grid->CellRect(3, 0).Right) / 2, band.Y});
    input->keyUp(wm::VK_SHIFT);
    EXPECT_EQ(grid->Selection()->Columns()->Count(), 3);
}

// A grid dragged automatically whose rows can be selected: a press on a selected row drags the selection once the
// pointer moves; a press elsewhere selects as ever, and a press on the selection released where it was is a click.
TEST_F(GridInputTest, APressOnTheSelectionDragsItAndOtherPressesSelect) {
    ShowDraws({dgMultiSelect, dgRowSelect});
    grid->SetDragMode(vcl::dmAutomatic);
    std::vector<std::string> drops;
    host->OnDragOver = [](vcl::TObject*, vcl::TObject*, int, int, vcl::TDragState, bool& accept) { accept = true; };
    host->OnDragDrop = [&](vcl::TObject*, vcl::TObject* from, int, int) {
        drops.push_back(from == grid.get() ? "grid" : "other");
    };
    const wm::HWND h = grid->Handle();
    const int top = grid->TopDataOffset();
    const gdi::TPoint outside = InputInjector::screenPoint(host->Handle(), {grid->Width() + 20, 40});
    // Selects records 2 and 3 (Ctrl+clicks), with the pointer well away from where the next press happens.
    auto selectTwoAndThree = [&] {
        app->advance(1000);
        input->click(h, CellCenter(1, top + 4));
        input->keyDown(wm::VK_CONTROL);
        app->advance(1000);
        input->click(h, CellCenter(1, top + 1));
        app->advance(1000);
        input->click(h, CellCenter(1, top + 2));
        input->keyUp(wm::VK_CONTROL);
        app->advance(1000);
        ASSERT_EQ(grid->SelectedRows()->Count(), 3);
        input->keyDown(wm::VK_CONTROL);
        input->click(h, CellCenter(1, top + 4));
        input->keyUp(wm::VK_CONTROL);
        app->advance(1000);
        ASSERT_EQ(grid->SelectedRows()->Count(), 2);
    };
    selectTwoAndThree();
    // Pressed on record 3 and moved out of the grid: the drop takes the grid, and the selection stays as it was.
    input->moveTo(h, CellCenter(2, top + 2));
    input->press();
    EXPECT_FALSE(grid->Dragging()) << "a press alone drags nothing";
    input->moveTo(h, {CellCenter(2, top + 2).X + 4, CellCenter(2, top + 2).Y});
    EXPECT_TRUE(grid->Dragging());
    input->moveTo(outside);
    input->release();
    app->pump();
    EXPECT_EQ(drops, (std::vector<std::string>{"grid"}));
    EXPECT_EQ(grid->SelectedRows()->Count(), 2);
    EXPECT_EQ(RecNo(), 3);
    EXPECT_FALSE(grid->Dragging());

    struct Case {
        const char* what;
        int row;          // the record row pressed (0 is the first)
        wm::BYTE key;     // held during the press, or 0
        bool move;        // the pointer moves a row down before the release
        int selected;     // records selected afterwards (-1: as the extension makes it)
        bool rowSelected; // the pressed record among them
    };
    const Case cases[] = {
        {"a click on the selection ends it", 2, 0, false, 0, false},
        {"Ctrl+click on the selection takes its row out", 2, wm::VK_CONTROL, false, 1, false},
        {"a press beside the selection selects", 0, 0, true, 2, true},
        {"Shift+press on the selection extends it", 1, wm::VK_SHIFT, true, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selectTwoAndThree();
        drops.clear();
        input->moveTo(h, CellCenter(2, top + c.row));
        if (c.key) input->keyDown(c.key);
        input->press();
        if (c.move) input->moveTo(h, CellCenter(2, top + c.row + 1));
        EXPECT_FALSE(grid->Dragging());
        input->release();
        if (c.key) input->keyUp(c.key);
        app->pump();
        EXPECT_TRUE(drops.empty());
        if (c.selected >= 0) {
            EXPECT_EQ(grid->SelectedRows()->Count(), c.selected);
        }
        query->MoveBy(c.row - (RecNo() - 1));
        EXPECT_EQ(grid->SelectedRows()->CurrentRowSelected(), c.rowSelected);
    }
}

// A dataset event that takes the mouse away during the click (as a message box does) ends the gesture: moving the
// pointer afterwards selects nothing.
TEST_F(GridInputTest, APressThatLostTheMouseStartsNoSelection) {
    ShowDraws({dgMultiSelect});
    query->AfterScroll = [](db::TDataSet*) { wm::ReleaseCapture(); };
    const wm::HWND h = grid->Handle();
    const int top = grid->TopDataOffset();
    input->moveTo(h, CellCenter(1, top + 2));
    input->press();
    input->moveTo(h, CellCenter(2, top + 4));
    input->release();
    app->pump();
    EXPECT_EQ(RecNo(), 3);
    EXPECT_EQ(DataCol(), 0);
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
}

TEST_F(GridInputTest, ColumnsAreSizedAndMovedByDraggingTheirTitles) {
    ShowDraws();
    const wm::HWND h = grid->Handle();
    TColumnEh* n1 = grid->Columns()->GetColumn(1);
    const int before = n1->Width();
    const gdi::TRect title = grid->CellRect(2, 0);
    EXPECT_EQ(grid->CursorAt(title.Right, title.Top + 3), vcl::crHSplit) << "the border of a title sizes";
    input->drag(InputInjector::screenPoint(h, {title.Right, title.Top + 3}),
                InputInjector::screenPoint(h, {title.Right + 30, title.Top + 3}), 3);
    EXPECT_EQ(n1->Width(), before + 30);
    // A title dragged sideways moves its column.
    const gdi::TRect first = grid->CellRect(1, 0);
    const gdi::TRect last = grid->CellRect(3, 0);
    input->drag(InputInjector::screenPoint(h, {(first.Left + first.Right) / 2, first.Top + 3}),
                InputInjector::screenPoint(h, {last.Right - 3, last.Top + 3}), 6);
    EXPECT_EQ(grid->Columns()->GetColumn(2)->FieldName(), "Dates");
    EXPECT_EQ(grid->Columns()->GetColumn(0)->FieldName(), "N1");
}

// Traced sizing (the lookup grid's drop-down sizes so): the column follows the pointer and keeps the width it was
// dragged to, also when columns before it are scrolled out of view.
TEST_F(GridInputTest, ATracedColumnSizingKeepsTheWidthItWasDraggedTo) {
    ShowDraws();
    grid->SetOptionsEh(grid->OptionsEh() + dghTraceColSizing);
    const wm::HWND h = grid->Handle();
    TColumnEh* n1 = grid->Columns()->GetColumn(1);
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "Dates scrolled out" : "all in view");
        if (scrolled) {
            grid->Columns()->GetColumn(0)->SetWidth(300);
            grid->SetLeftCol(2);
            app->pump();
            ASSERT_EQ(grid->LeftCol(), 2);
        }
        const int before = n1->Width();
        const gdi::TRect title = grid->CellRect(2, 0);
        ASSERT_EQ(grid->CursorAt(title.Right, title.Top + 3), vcl::crHSplit);
        input->moveTo(h, {title.Right, title.Top + 3});
        input->press();
        input->moveTo(h, {title.Right + 15, title.Top + 3});
        app->pump();
        EXPECT_EQ(n1->Width(), before + 15) << "the width follows the pointer";
        input->moveTo(h, {title.Right + 30, title.Top + 3});
        input->release();
        app->pump();
        EXPECT_EQ(n1->Width(), before + 30) << "and stays after the release";
        EXPECT_EQ(grid->GridState(), vcl::gsNormal);
    }
}

// Escape while a frozen column is sized by tracing (the column follows the pointer, no sizing line is drawn) ends the
// sizing and leaves the grid as a fresh painting of it shows it: no dotted line is left behind.
TEST_F(GridInputTest, EscapeDuringATracedFrozenSizingLeavesNoLineBehind) {
    ShowDraws();
    grid->SetFrozenCols(1);
    grid->SetOptionsEh(grid->OptionsEh() + dghTraceColSizing);
    app->pump();
    const gdi::TRect title = grid->CellRect(1, 0);
    ASSERT_TRUE(grid->FrozenSizing(title.Right, title.Top + 3));
    const wm::HWND h = grid->Handle();
    input->moveTo(h, {title.Right, title.Top + 3});
    input->press();
    input->moveTo(h, {title.Right + 20, title.Top + 3});
    app->pump();
    Tap(wm::VK_ESCAPE);
    input->release();
    app->pump();
    auto pixels = [&] {
        const gdi::Bitmap& surface = *app->surface(host->Handle());
        std::vector<gdi::COLORREF> all;
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x) all.push_back(surface.GetPixel(x, y));
        return all;
    };
    const std::vector<gdi::COLORREF> after = pixels();
    grid->Invalidate();
    app->pump();
    EXPECT_TRUE(after == pixels()) << "the grid looks as painted afresh";
    EXPECT_EQ(grid->GridState(), vcl::gsNormal);
}

// Columns fitted to the client width: a traced sizing follows the pointer inside the grid and stops at its edge, where
// the columns after the sized one would have no room left.
TEST_F(GridInputTest, ATracedSizingOfFittedColumnsStopsAtTheGridsEdge) {
    ShowDraws();
    grid->SetOptionsEh(grid->OptionsEh() + dghTraceColSizing);
    grid->SetAutoFitColWidths(true);
    app->pump();
    const wm::HWND h = grid->Handle();
    auto widths = [&] {
        std::vector<int> w;
        for (int i = 0; i < 3; ++i) w.push_back(grid->Columns()->GetColumn(i)->Width());
        return w;
    };
    const std::vector<int> before = widths();
    const gdi::TRect title = grid->CellRect(1, 0);
    ASSERT_EQ(grid->CursorAt(title.Right, title.Top + 3), vcl::crHSplit);
    input->moveTo(h, {title.Right, title.Top + 3});
    input->press();
    input->moveTo(h, {title.Right + 20, title.Top + 3});
    app->pump();
    const std::vector<int> sized = widths();
    EXPECT_GT(sized[0], before[0] + 10) << "the width follows the pointer";
    input->moveTo(h, {grid->ClientWidth() + 30, title.Top + 3});
    app->pump();
    EXPECT_EQ(widths(), sized) << "past the edge";
    input->moveTo(h, {grid->ClientWidth() - 1, title.Top + 3});
    app->pump();
    EXPECT_EQ(widths(), sized) << "on the edge, with the other columns' lines beyond it";
    input->release();
    app->pump();
    EXPECT_EQ(widths(), sized);
    EXPECT_GT(sized[1], 0);
    EXPECT_GT(sized[2], 0);
}

// The footers take the form's colour while the grid's colour follows the form's.
TEST_F(GridInputTest, FootersFollowTheParentsColour) {
    ShowDraws();
    grid->SetParentColor(true);
    host->SetColor(gdi::clYellow);
    EXPECT_EQ(grid->Color(), gdi::clYellow);
    EXPECT_EQ(grid->FooterColor(), gdi::clYellow);
    grid->SetFooterColor(gdi::clAqua);
    EXPECT_FALSE(grid->ParentColor()) << "a footer colour of its own ends it";
    host->SetColor(gdi::clLime);
    EXPECT_EQ(grid->FooterColor(), gdi::clAqua);
}

// The drawn buttons are kept as bitmaps; when the system's colours change the grid drops them, so that the date
// column's drop-down button is drawn again in the new colours.
TEST_F(GridInputTest, ANewSystemColourSchemeDropsTheDrawnButtons) {
    ShowDraws();
    Tap(wm::VK_F2);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_NE(Editor()->Button(), nullptr);
    Editor()->Button()->Repaint();
    app->pump();
    ASSERT_GT(ButtonsBitmapCacheCount(), 0) << "the drop-down button came from the cache";
    wm::SendMessage(host->Handle(), wm::WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(ButtonsBitmapCacheCount(), 0);
}

TEST_F(GridInputTest, AColumnIsFoundByItsFieldNameInAnyCase) {
    ShowDraws();
    EXPECT_EQ(grid->GetFieldColumns("n1"), grid->Columns()->GetColumn(1));
    EXPECT_EQ(grid->GetFieldColumns("DATES"), grid->Columns()->GetColumn(0));
    try {
        grid->GetFieldColumns("N9");
        ADD_FAILURE() << "no column shows N9";
    } catch (const vcl::EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Field name 'N9' not found");
    }
}

TEST_F(GridInputTest, UpdatesAreAllowedWhenTheOperationsAndTheRecordsLetThem) {
    ShowDraws();
    const TDBGridEhAllowedOperations all{alopInsertEh, alopUpdateEh, alopDeleteEh, alopAppendEh};
    struct Case {
        TDBGridEhAllowedOperations ops;
        bool empty;
        bool inserting;
        bool allowed;
    } cases[] = {
        {all, false, false, true},
        {{alopInsertEh, alopDeleteEh, alopAppendEh}, false, false, false},
        {{alopInsertEh}, false, true, true},  // a new record may be filled in
        {{alopUpdateEh}, true, false, false}, // nothing to change, nothing may come
        {{alopUpdateEh, alopAppendEh}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "empty " << c.empty << ", inserting " << c.inserting);
        query->Cancel();
        query->SetFilter(c.empty ? "N1 = 0" : "");
        query->SetFiltered(c.empty);
        if (c.inserting) query->Insert();
        grid->AllowedOperations = c.ops;
        EXPECT_EQ(grid->AllowedOperationUpdate(), c.allowed);
    }
    query->Cancel();
    grid->SetDataSource(nullptr);
    EXPECT_FALSE(grid->AllowedOperationUpdate()) << "nothing without a dataset";
}

// While the in-place search runs, typed letters are the search's: the editor neither shows nor edits.
TEST_F(GridInputTest, TheEditorStaysClosedWhileTheInPlaceSearchRuns) {
    ShowDraws();
    grid->SetOptionsEh(grid->OptionsEh() + dghIncSearch);
    Tap(wm::VK_TAB);
    grid->StartInplaceSearch("", -1, inpsFromFirstEh);
    ASSERT_TRUE(grid->InplaceSearching());
    grid->SetEditorMode(true);
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
    EXPECT_EQ(query->State(), db::dsBrowse);
    grid->StopInplaceSearch();
    grid->SetEditorMode(true);
    EXPECT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
}

// Escape, F2 and Enter (here as Tab) end a running search and still do what they do; so does Left on the first
// column, where there is no column to go to.
TEST_F(GridInputTest, KeysThatEndTheInPlaceSearchStillDoTheirWork) {
    ShowDraws({dgMultiSelect});
    grid->SetOptionsEh(grid->OptionsEh() + dghIncSearch);
    const struct Case {
        const char* name;
        int column; // where the search runs
        wm::BYTE key;
        std::function<void()> before;
        std::function<void()> after;
    } cases[] = {
        {"Escape cancels the edit and the selection", 1, wm::VK_ESCAPE,
         [&] {
             grid->Selection()->SelectAll();
             query->Edit();
         },
         [&] {
             EXPECT_EQ(query->State(), db::dsBrowse);
             EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);
         }},
        {"F2 opens the editor", 1, wm::VK_F2, [] {},
         [&] { EXPECT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->Visible()); }},
        {"Enter moves as Tab", 1, wm::VK_RETURN, [] {}, [&] { EXPECT_EQ(DataCol(), 2); }},
        {"Left on the first column stays there", 0, wm::VK_LEFT, [] {}, [&] { EXPECT_EQ(DataCol(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetEditorMode(false);
        grid->SetSelectedIndex(c.column);
        query->First();
        grid->StartInplaceSearch("1", -1, inpsFromFirstEh);
        c.before();
        ASSERT_TRUE(grid->InplaceSearching());
        Tap(c.key);
        EXPECT_FALSE(grid->InplaceSearching());
        c.after();
        if (query->State() != db::dsBrowse) query->Cancel();
    }
}

// With dghPreferIncSearch a character typed on a cell whose editor is not shown searches, also where the cell could
// be edited: the editor stays closed.
TEST_F(GridInputTest, PreferringTheSearchTypingOnAnEditableCellSearches) {
    ShowDraws();
    grid->SetOptionsEh(grid->OptionsEh() + dghPreferIncSearch);
    grid->SetSelectedIndex(1); // N1: 10 to 14
    input->type("1");
    EXPECT_TRUE(grid->InplaceSearching());
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
    input->type("3");
    EXPECT_EQ(grid->InplaceSearchText(), "13");
    EXPECT_EQ(RecNo(), 4);
    EXPECT_EQ(query->State(), db::dsBrowse);
    EXPECT_EQ(Stored()[3][1], "13") << "nothing was typed into the record";
}

// A refresh of the dataset (not a move of the search's own) ends the search.
TEST_F(GridInputTest, ARefreshOfTheDatasetEndsTheInPlaceSearch) {
    ShowDraws();
    grid->SetOptionsEh(grid->OptionsEh() + dghIncSearch);
    grid->SetSelectedIndex(1);
    grid->StartInplaceSearch("12", -1, inpsFromFirstEh);
    ASSERT_TRUE(grid->InplaceSearching());
    ASSERT_EQ(RecNo(), 3) << "the search moved to its record and runs on";
    query->Refresh();
    EXPECT_FALSE(grid->InplaceSearching());
}

namespace {

// A grid whose title-button check can be asked directly.
class TTitleCheckingGrid : public TDBGridEh {
public:
    using TCustomDBGridEh::CheckTitleButton;
    using TDBGridEh::TDBGridEh;
};

} // namespace

// A column number outside the columns (the indicator's, or one past the last) is no title button, and OnCheckButton
// is not asked about it; a column's own title is one unless OnCheckButton refuses it.
TEST_F(GridInputTest, AColumnNumberOutsideTheColumnsIsNoTitleButton) {
    vcl::TObjectPtr<TTitleCheckingGrid> checking(new TTitleCheckingGrid(nullptr));
    TTitleCheckingGrid* grid = checking.get();
    grid->Columns()->Add();
    grid->Columns()->Add();
    std::vector<int> asked;
    for (const bool handler : {false, true}) {
        SCOPED_TRACE(handler ? "with OnCheckButton" : "without");
        if (handler) grid->OnCheckButton = [&](vcl::TObject*, int ACol, TColumnEh*, bool&) { asked.push_back(ACol); };
        for (const auto& [raw, button] :
             std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}}) {
            bool enabled = true;
            EXPECT_EQ(grid->CheckTitleButton(raw, enabled), button) << raw;
            EXPECT_EQ(enabled, button) << raw;
        }
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
}

// A two-level title: a press on the group caption over the column's own caption belongs to several columns and is
// no press of the column's title button; a press on its own caption is, and counts only when released there.
TEST_F(GridInputTest, APressOnAGroupCaptionIsNoTitleButtonClick) {
    ShowDraws();
    grid->SetUseMultiTitle(true);
    grid->Columns()->GetColumn(1)->Title()->SetCaption("Nos|N1");
    grid->Columns()->GetColumn(2)->Title()->SetCaption("Nos|N2");
    grid->Columns()->GetColumn(1)->Title()->SetTitleButton(true);
    app->pump();
    int clicks = 0;
    grid->OnTitleBtnClick = [&](vcl::TObject*, int, TColumnEh*) { ++clicks; };
    const gdi::TRect title = grid->CellRect(2, 0);
    const int leafTop = title.Bottom - grid->LeafFieldArr()[1]->Height;
    ASSERT_GT(leafTop, title.Top + 4) << "a group band above the column's own caption";
    const wm::HWND h = grid->Handle();
    const int x = (title.Left + title.Right) / 2;
    const gdi::TPoint group{x, title.Top + 2}, own{x, title.Bottom - 3};
    // On the group caption: not pressed, no click.
    input->moveTo(h, group);
    input->press();
    app->pump();
    EXPECT_FALSE(grid->TitleButtonDown());
    input->release();
    EXPECT_EQ(clicks, 0);
    // On its own caption: pressed; moved up onto the group caption it pops up, and released there it is no click.
    input->moveTo(h, own);
    input->press();
    app->pump();
    EXPECT_TRUE(grid->TitleButtonDown());
    input->moveTo(h, {x + 1, title.Top + 2});
    app->pump();
    EXPECT_FALSE(grid->TitleButtonDown());
    input->release();
    EXPECT_EQ(clicks, 0);
    // Pressed and released on its own caption (not as a double click): one click.
    app->clock().Advance(1000);
    input->click(h, own);
    EXPECT_EQ(clicks, 1);
}

// A right-to-left grid shows its columns from the right edge: a click lands on the cell drawn under the pointer, not
// on the one that lies there left to right.
TEST_F(GridInputTest, ARightToLeftGridTakesClicksOnTheCellsWhereTheyShow) {
    ShowDraws({dgMultiSelect});
    grid->SetUseRightToLeftAlignment(true);
    app->pump();
    const wm::HWND h = grid->Handle();
    const int top = grid->TopDataOffset();
    const int w = grid->ClientWidth();
    auto shown = [&](int col, int row) {
        const gdi::TPoint p = CellCenter(col, row);
        return gdi::TPoint{w - 1 - p.X, p.Y};
    };
    struct Case {
        int col, row;
        int recNo, dataCol;
    };
    const Case cells[] = {{1, top + 1, 2, 0}, {3, top + 3, 4, 2}, {2, top + 4, 5, 1}, {1, top, 1, 0}};
    for (const Case& c : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << c.col << "," << c.row);
        app->advance(1000); // no double click
        input->click(h, shown(c.col, c.row));
        EXPECT_EQ(RecNo(), c.recNo);
        EXPECT_EQ(DataCol(), c.dataCol);
    }
    // The indicator is the rightmost column: the pointer is the left arrow there, and a click selects the record.
    const gdi::TPoint indicator = shown(0, top + 2);
    EXPECT_GT(indicator.X, grid->CellRect(1, top).Right);
    EXPECT_EQ(grid->CursorAt(indicator.X, indicator.Y), crLeftArrowEh);
    app->advance(1000);
    input->click(h, indicator);
    EXPECT_EQ(RecNo(), 3);
    EXPECT_EQ(grid->SelectedRows()->Count(), 1);
    EXPECT_TRUE(grid->SelectedRows()->CurrentRowSelected());
    // The bottom band of a title selects its column.
    const gdi::TRect n2 = grid->CellRect(3, 0);
    const gdi::TPoint band{w - 1 - (n2.Left + n2.Right) / 2, n2.Bottom - 2};
    EXPECT_EQ(grid->CursorAt(band.X, band.Y), crDownArrowEh);
    app->advance(1000);
    input->click(h, band);
    ASSERT_EQ(grid->Selection()->SelectionType(), gstColumns);
    EXPECT_TRUE(grid->Selection()->Columns()->IndexOf(grid->Columns()->GetColumn(2)) >= 0);
    EXPECT_EQ(grid->Selection()->Columns()->Count(), 1);
}

// A title button of a right-to-left grid is pressed where its title shows, and it reports its own column.
TEST_F(GridInputTest, ARightToLeftGridsTitleButtonIsPressedWhereItShows) {
    ShowDraws();
    grid->SetUseRightToLeftAlignment(true);
    std::vector<TColumnEh*> pressed;
    grid->OnTitleBtnClick = [&](vcl::TObject*, int, TColumnEh* column) { pressed.push_back(column); };
    for (int i = 0; i < 3; ++i) grid->Columns()->GetColumn(i)->Title()->SetTitleButton(true);
    app->pump();
    const int w = grid->ClientWidth();
    for (const int col : {3, 1}) {
        const gdi::TRect title = grid->CellRect(col, 0);
        app->advance(1000);
        input->click(grid->Handle(), {w - 1 - (title.Left + title.Right) / 2, title.Top + 4});
    }
    EXPECT_EQ(pressed, (std::vector<TColumnEh*>{grid->Columns()->GetColumn(2), grid->Columns()->GetColumn(0)}));
}

// The border of a title of a right-to-left grid lies on the column's left: dragging it further left widens the
// column, with the sizing line or with the column following the pointer.
TEST_F(GridInputTest, ARightToLeftGridSizesAColumnAtItsShownBorder) {
    ShowDraws();
    grid->SetUseRightToLeftAlignment(true);
    app->pump();
    const wm::HWND h = grid->Handle();
    const int w = grid->ClientWidth();
    TColumnEh* n1 = grid->Columns()->GetColumn(1);
    for (const bool traced : {false, true}) {
        SCOPED_TRACE(traced ? "traced" : "with the sizing line");
        grid->SetOptionsEh(traced ? grid->OptionsEh() + dghTraceColSizing : grid->OptionsEh() - dghTraceColSizing);
        const int before = n1->Width();
        const gdi::TRect title = grid->CellRect(2, 0);
        const int border = w - 1 - title.Right; // the line after the column, mirrored
        EXPECT_EQ(grid->CursorAt(border, title.Top + 3), vcl::crHSplit);
        EXPECT_NE(grid->CursorAt(title.Right, title.Top + 3), vcl::crHSplit) << "nothing to size left to right";
        input->moveTo(h, {border, title.Top + 3});
        input->press();
        input->moveTo(h, {border - 12, title.Top + 3});
        app->pump();
        if (traced) {
            EXPECT_EQ(n1->Width(), before + 12) << "the width follows the pointer";
        }
        input->moveTo(h, {border - 25, title.Top + 3});
        input->release();
        app->pump();
        EXPECT_EQ(n1->Width(), before + 25);
        EXPECT_EQ(grid->GridState(), vcl::gsNormal);
        EXPECT_EQ(grid->Columns()->GetColumn(2)->FieldName(), "N2") << "no column moved";
    }
}

// While a title is dragged to move its column, the bar that marks the column's new place shows on the line the
// pointer is over: mirrored in a right-to-left grid, at the same place as the left-to-right bar seen in a mirror.
TEST_F(GridInputTest, TheMoveBarOfARightToLeftGridShowsWhereTheColumnWouldGo) {
    ShowDraws();
    auto shownColumns = [&](bool rightToLeft) {
        grid->SetUseRightToLeftAlignment(rightToLeft); // a new window
        app->pump();
        const wm::HWND h = grid->Handle();
        const int w = grid->ClientWidth();
        auto shown = [&](int x) { return rightToLeft ? w - 1 - x : x; };
        const gdi::TPoint origin = grid->ClientToScreen({0, 0});
        wm::TRect window{};
        wm::GetWindowRect(host->Handle(), &window);
        const gdi::Bitmap& surface = *app->surface(host->Handle());
        auto snapshot = [&] {
            std::vector<gdi::COLORREF> row;
            const int y = origin.Y - window.Top + grid->CellRect(1, grid->TopDataOffset()).Top + 2; // the first record
            for (int x = 0; x < w; ++x) row.push_back(surface.GetPixel(origin.X - window.Left + x, y));
            return row;
        };
        const std::vector<gdi::COLORREF> before = snapshot();
        // Press the title of the third data column and drag it over the first one.
        const gdi::TRect from = grid->CellRect(3, 0), to = grid->CellRect(1, 0);
        input->moveTo(h, {shown((from.Left + from.Right) / 2), from.Top + 4});
        input->press();
        input->moveTo(h, {shown((to.Left + to.Right) / 2), to.Top + 4});
        app->pump();
        EXPECT_EQ(grid->GridState(), vcl::gsColMoving);
        const std::vector<gdi::COLORREF> during = snapshot();
        Tap(wm::VK_ESCAPE);
        input->release();
        app->pump();
        // The client columns the bar changed, given in the left-to-right layout.
        std::vector<int> changed;
        for (int x = 0; x < w; ++x)
            if (before[x] != during[x]) changed.push_back(shown(x));
        std::sort(changed.begin(), changed.end());
        return changed;
    };
    const std::vector<int> leftToRight = shownColumns(false);
    ASSERT_FALSE(leftToRight.empty()) << "the bar shows";
    EXPECT_LE(leftToRight.back() - leftToRight.front(), 2) << "one bar, three pixels wide";
    EXPECT_NEAR(leftToRight.front(), grid->CellRect(1, 0).Left, 2) << "on the line before the first data column";
    EXPECT_EQ(shownColumns(true), leftToRight);
}

// Every press and release the grid takes reaches OnMouseDown and OnMouseUp once, at the client point, wherever the
// base grid handles it too, in either reading direction. A title button keeps its press to itself; its release is
// reported as any other.
TEST_F(GridInputTest, EveryClickReachesTheMouseEventsOnceAtItsPoint) {
    ShowDraws({dgMultiSelect});
    std::vector<gdi::TPoint> pressed, released;
    grid->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
        pressed.push_back({x, y});
    };
    grid->OnMouseUp = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
        released.push_back({x, y});
    };
    std::vector<TColumnEh*> titleClicks;
    grid->OnTitleClick = [&](TColumnEh* column) { titleClicks.push_back(column); };
    grid->Columns()->GetColumn(0)->Title()->SetTitleButton(true);
    const int top = grid->TopDataOffset();
    struct Case {
        const char* what;
        int col, row;
        bool columnResize;
        size_t presses;
        size_t titleClicks;
    };
    const Case cases[] = {
        {"a record cell", 2, top + 1, true, 1, 0},      {"the indicator", 0, top + 2, true, 1, 0},
        {"a title, columns movable", 2, 0, true, 1, 1}, {"the indicator's title", 0, 0, true, 1, 0},
        {"a title, columns fixed", 3, 0, false, 1, 1},  {"a title button", 1, 0, true, 0, 1},
    };
    for (const bool rightToLeft : {false, true}) {
        grid->SetUseRightToLeftAlignment(rightToLeft);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (rightToLeft ? ", right to left" : ""));
            grid->SetOptions(c.columnResize ? grid->Options() + dgColumnResize : grid->Options() - dgColumnResize);
            app->pump();
            pressed.clear();
            released.clear();
            titleClicks.clear();
            const gdi::TRect r = grid->CellRect(c.col, c.row);
            const int x = (r.Left + r.Right) / 2;
            // Clear of the title's column-selection band.
            const gdi::TPoint p{rightToLeft ? grid->ClientWidth() - 1 - x : x, r.Top + 4};
            app->advance(1000);
            input->click(grid->Handle(), p);
            ASSERT_EQ(pressed.size(), c.presses);
            if (c.presses > 0) {
                EXPECT_EQ(pressed[0].X, p.X);
                EXPECT_EQ(pressed[0].Y, p.Y);
            }
            ASSERT_EQ(released.size(), 1u);
            EXPECT_EQ(released[0].X, p.X);
            EXPECT_EQ(titleClicks.size(), c.titleClicks);
        }
    }
}

TEST_F(GridInputTest, WithoutColumnResizingAClickOnATitleMakesItsColumnCurrent) {
    ShowDraws();
    grid->SetOptions(grid->Options() - dgColumnResize);
    const gdi::TRect title = grid->CellRect(3, 0);
    input->click(grid->Handle(), {(title.Left + title.Right) / 2, title.Top + 4});
    EXPECT_EQ(DataCol(), 2);
    EXPECT_EQ(RecNo(), 1) << "the record stays";
    EXPECT_EQ(grid->Columns()->GetColumn(2)->FieldName(), "N2") << "nothing moved";
}

TEST_F(GridInputTest, ATitleButtonClickMarksTheSortAndFiresOnce) {
    ShowDraws();
    grid->SetOptionsEh(grid->OptionsEh() + dghAutoSortMarking);
    int clicks = 0, sorts = 0;
    std::vector<TColumnEh*> titleClicks;
    grid->OnTitleBtnClick = [&](vcl::TObject*, int, TColumnEh*) { ++clicks; };
    grid->OnSortMarkingChanged = [&](vcl::TObject*) { ++sorts; };
    grid->OnTitleClick = [&](TColumnEh* column) { titleClicks.push_back(column); };
    TColumnEh* n2 = grid->Columns()->GetColumn(2);
    n2->Title()->SetTitleButton(true);
    const gdi::TRect title = grid->CellRect(3, 0);
    input->click(grid->Handle(), {(title.Left + title.Right) / 2, title.Top + 4});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(titleClicks, std::vector<TColumnEh*>{n2}) << "a title button's click is a click on the title too";
    EXPECT_EQ(n2->Title()->SortMarker(), smDownEh);
    EXPECT_FALSE(grid->TitleButtonDown()) << "the button pops up on the release";
}

TEST_F(GridInputTest, APickListOffersItsValuesAndAKeyListStoresTheKeyOfTheChosenOne) {
    ShowDraws();
    rtl::TStringList picks;
    for (const char* p : {"ten", "eleven", "twelve"}) picks.Add(p);
    rtl::TStringList keys;
    for (const char* k : {"10", "11", "12"}) keys.Add(k);
    struct Case {
        bool keyList;
        std::vector<wm::BYTE> moves; // inside the open list
        wm::BYTE close;
        std::string stored; // N1 of the first draw afterwards
    } cases[] = {
        {false, {wm::VK_DOWN, wm::VK_DOWN}, wm::VK_RETURN, "12"},
        {false, {wm::VK_DOWN}, wm::VK_ESCAPE, "10"},
        {true, {wm::VK_DOWN}, wm::VK_RETURN, "11"},
        {true, {wm::VK_DOWN, wm::VK_DOWN}, wm::VK_RETURN, "12"},
    };
    for (const Case& c : cases) {
        TColumnEh* n1 = grid->Columns()->GetColumn(1);
        if (c.keyList) {
            n1->SetPickList(&picks);
            n1->KeyList()->Assign(keys);
        } else {
            rtl::TStringList numbers;
            for (const char* p : {"10", "11", "12"}) numbers.Add(p);
            n1->SetPickList(&numbers);
            n1->KeyList()->Clear();
        }
        ASSERT_NO_FATAL_FAILURE(OpenFirstPickList());
        TPopupListboxEh* list = Editor()->PickList();
        EXPECT_EQ(list->Items()->Count(), 3);
        EXPECT_EQ(list->ItemIndex(), 0) << "the list stands on the cell's value (shown as its pick-list line)";
        EXPECT_EQ(Editor()->Text(), c.keyList ? "ten" : "10");
        for (wm::BYTE key : c.moves) Tap(key);
        Tap(c.close);
        EXPECT_FALSE(Editor()->ListVisible());
        EXPECT_EQ(wm::GetFocus(), Editor()->Handle()) << "the list never took the focus";
        Tap(wm::VK_UP); // off the record: the row posts
        EXPECT_EQ(Stored()[0][1], c.stored) << c.keyList << " " << c.moves.size();
        // Back to the stored value for the next case.
        query->First();
        query->Edit();
        query->FieldByName("N1")->SetAsString("10");
        query->Post();
    }
}

// Typing in a list cell completes to the first line that begins with the typed text; a key-list cell refuses
// text that starts no line (its value must be a key) and Delete on the whole text clears the value.
TEST_F(GridInputTest, TypingInAListCellCompletesToItsLines) {
    ShowDraws();
    TColumnEh* n1 = grid->Columns()->GetColumn(1);
    struct Case {
        bool keyList;
        std::string typed;
        std::string shown; // the editor's text
        std::string selected;
        std::string stored; // N1 of the first draw once the row is left
    } cases[] = {
        {true, "tw", "twelve", "elve", "12"}, {true, "E", "eleven", "leven", "11"},
        {true, "x", "ten", "ten", "10"}, // refused: the cell keeps its value
        {true, "tx", "ten", "en", "10"},      {false, "1", "10", "0", "10"},
        {false, "12", "12", "", "12"},        {false, "5", "5", "", "5"}, // a plain pick list takes other texts too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + (c.keyList ? " (key list)" : ""));
        rtl::TStringList lines;
        rtl::TStringList keys;
        if (c.keyList) {
            for (const char* p : {"ten", "eleven", "twelve"}) lines.Add(p);
            for (const char* k : {"10", "11", "12"}) keys.Add(k);
        } else {
            for (const char* p : {"10", "11", "12"}) lines.Add(p);
        }
        n1->SetPickList(&lines);
        n1->KeyList()->Assign(keys);
        query->First();
        grid->SetSelectedIndex(1);
        input->type(c.typed);
        ASSERT_NE(Editor(), nullptr);
        ASSERT_TRUE(Editor()->Visible());
        EXPECT_EQ(Editor()->Text(), c.shown);
        EXPECT_EQ(Editor()->SelText(), c.selected);
        Tap(wm::VK_UP);
        EXPECT_EQ(Stored()[0][1], c.stored);
        query->First();
        if (query->FieldByName("N1")->AsString() != "10") {
            query->Edit();
            query->FieldByName("N1")->SetAsString("10");
            query->Post();
        }
    }
    // Delete on the whole text of a key-list cell clears its value; on a part of it, nothing (no line would fit).
    rtl::TStringList lines;
    for (const char* p : {"ten", "eleven", "twelve"}) lines.Add(p);
    rtl::TStringList keys;
    for (const char* k : {"10", "11", "12"}) keys.Add(k);
    n1->SetPickList(&lines);
    n1->KeyList()->Assign(keys);
    query->First();
    grid->SetSelectedIndex(1);
    Tap(wm::VK_F2);
    ASSERT_TRUE(Editor()->Visible());
    Editor()->SetSelStart(1);
    Editor()->SetSelLength(1);
    Tap(wm::VK_DELETE);
    Tap(wm::VK_BACK);
    EXPECT_EQ(Editor()->Text(), "ten");
    Editor()->SelectAll();
    Tap(wm::VK_DELETE);
    EXPECT_EQ(Editor()->Text(), "");
    Tap(wm::VK_UP);
    EXPECT_EQ(Stored()[0][1], "");
}

// On a key-list cell that takes texts outside its list, Backspace edits the text and the open list stands on the line
// the text is, ignoring the case of letters of every script.
TEST_F(GridInputTest, BackspaceInAKeyListCellFindsItsLineIgnoringCaseInEveryScript) {
    ShowDraws();
    TColumnEh* n1 = grid->Columns()->GetColumn(1);
    rtl::TStringList lines;
    for (const char* p : {"Zebra", "\xC3\x89lan"}) lines.Add(p); // Élan
    rtl::TStringList keys;
    for (const char* k : {"11", "10"}) keys.Add(k);
    n1->SetPickList(&lines);
    n1->KeyList()->Assign(keys);
    n1->OnNotInList = [](vcl::TObject*, const std::string&, bool&) {};
    ASSERT_NO_FATAL_FAILURE(OpenFirstPickList());
    TPopupListboxEh* list = Editor()->PickList();
    ASSERT_EQ(list->ItemIndex(), 1);
    Editor()->SetText("\xC3\xA9lanxy"); // élanxy
    Editor()->SetSelStart(static_cast<int>(Editor()->Text().size()));
    const struct {
        const char* text;
        int item;
    } steps[] = {{"\xC3\xA9lanx", -1}, {"\xC3\xA9lan", 1}};
    for (const auto& step : steps) {
        Tap(wm::VK_BACK);
        EXPECT_EQ(Editor()->Text(), step.text);
        EXPECT_EQ(list->ItemIndex(), step.item) << step.text;
    }
    Tap(wm::VK_ESCAPE);
}

TEST_F(GridInputTest, ANumberColumnWithADropDownButtonIsWorkedOutOnTheCalculator) {
    ShowDraws();
    TColumnEh* n1 = grid->Columns()->GetColumn(1);
    n1->SetButtonStyle(cbsDropDown);
    struct Case {
        const char* typed;
        wm::BYTE close;
        std::string stored;
    } cases[] = {{"7*6=", wm::VK_RETURN, "42"}, {"9", wm::VK_ESCAPE, "42"}}; // Escape keeps the 42 of before
    for (const Case& c : cases) {
        query->First();
        grid->SetSelectedIndex(1);
        Tap(wm::VK_F2);
        ASSERT_NE(Editor(), nullptr);
        ASSERT_EQ(Editor()->EditStyle(), esDropDownButton);
        Chord({wm::VK_MENU, wm::VK_DOWN});
        ASSERT_TRUE(Editor()->ListVisible());
        TPopupCalculatorEh* calculator = Editor()->DropDownCalculator();
        EXPECT_TRUE(wm::IsWindowVisible(calculator->Handle()));
        EXPECT_EQ(wm::GetFocus(), Editor()->Handle()) << "the calculator never takes the focus";
        input->type(c.typed);
        if (c.close == wm::VK_RETURN) {
            EXPECT_EQ(Editor()->Text(), "10") << "the sum is worked out in the calculator";
        }
        Tap(c.close);
        app->pump();
        EXPECT_FALSE(Editor()->ListVisible());
        EXPECT_FALSE(wm::IsWindowVisible(calculator->Handle()));
        Tap(wm::VK_UP);
        EXPECT_EQ(Stored()[0][1], c.stored) << c.typed;
    }
}

// Sizing a record row with the mouse (on the indicator's line) gives every record row that height: the grid takes
// it as its RowHeight, so the next layout keeps it.
TEST_F(GridInputTest, SizingARowWithTheMouseSizesEveryRowAndSurvivesTheNextLayout) {
    ShowDraws();
    grid->SetRowSizingAllowed(true);
    const int old = grid->DefaultRowHeight();
    const gdi::TRect first = grid->CellRect(0, 1);
    const gdi::TPoint from = input->screenPoint(grid->Handle(), {first.Left + 5, first.Bottom});
    input->drag(from, {from.X, from.Y + 10}, 3);
    app->pump();
    EXPECT_EQ(grid->RowHeight(), old + 10);
    EXPECT_EQ(grid->RowLines(), 0);
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid->RowHeights(row), old + 10) << row;
    grid->SetFrozenCols(1); // another layout
    app->pump();
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid->RowHeights(row), old + 10) << row;
    // A later change of row heights from code is not taken for a sizing by the mouse.
    grid->SetRowHeights(2, old);
    EXPECT_EQ(grid->RowHeight(), old + 10);
}

// A long pick list in a narrow column drops down wide enough for its lines next to its scroll bar; near the bottom
// of the screen it opens above the cell with its size grip at its top corner, near the right edge it is moved left
// with the grip at its left.
TEST_F(GridInputTest, ANarrowColumnsLongPickListIsReadableAndOpensAboveWhenBelowIsFull) {
    ShowDraws();
    TColumnEh* n1 = grid->Columns()->GetColumn(1);
    n1->SetWidth(16);
    n1->SetDropDownSizing(true);
    rtl::TStringList lines;
    for (int i = 10; i < 22; ++i) lines.Add(std::to_string(i));
    n1->SetPickList(&lines);
    // The work area as the drop-down reads it (this fixture makes no application, so there is no Screen).
    gdi::TRect work;
    ASSERT_TRUE(wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &work, 0));
    struct Case {
        const char* what;
        gdi::TPoint hostAt;
        bool above, movedLeft;
        TSizeGripPostion grip;
    } cases[] = {
        {"below", {0, 0}, false, false, sgpBottomRight},
        {"above", {0, work.Bottom - 120}, true, false, sgpTopRight},
        {"below again", {0, 0}, false, false, sgpBottomRight},
        {"moved left", {work.Right - 90, 0}, false, true, sgpBottomLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->SetBounds(c.hostAt.X, c.hostAt.Y, host->Width(), host->Height());
        app->pump();
        ASSERT_NO_FATAL_FAILURE(OpenFirstPickList());
        TPopupListboxEh* list = Editor()->PickList();
        EXPECT_EQ(list->Items()->Count(), 12);
        EXPECT_EQ(list->ClientHeight(), 7 * list->GetTextHeight()) << "seven rows";
        EXPECT_GE(list->ClientWidth(), GridTest::TextWidth(Editor()->Font(), "21") + 4) << "room for every line";
        const gdi::TPoint editor = Editor()->ClientToScreen({0, 0});
        wm::TRect r{};
        wm::GetWindowRect(list->Handle(), &r);
        if (c.above)
            EXPECT_EQ(r.Bottom, editor.Y);
        else
            EXPECT_EQ(r.Top, editor.Y + Editor()->Height());
        if (c.movedLeft)
            EXPECT_EQ(r.Right, work.Right);
        else
            EXPECT_EQ(r.Left, editor.X);
        EXPECT_EQ(list->SizeGrip()->Position(), c.grip);
        Tap(wm::VK_ESCAPE);
        EXPECT_FALSE(Editor()->ListVisible());
        Tap(wm::VK_ESCAPE);
    }
}

// The grid refreshes its editor when the current field changes under it; an open drop-down stays open meanwhile.
TEST_F(GridInputTest, RefreshingTheEditorKeepsItsDropDownOpenAndShowsTheFieldsValue) {
    ShowDraws();
    TColumnEh* n1 = grid->Columns()->GetColumn(1);
    rtl::TStringList lines;
    for (const char* p : {"10", "11", "12"}) lines.Add(p);
    n1->SetPickList(&lines);
    query->First();
    grid->SetSelectedIndex(1);
    Tap(wm::VK_F2);
    Chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(Editor()->ListVisible());
    grid->InvalidateEditor();
    app->pump();
    EXPECT_TRUE(Editor()->ListVisible());
    EXPECT_TRUE(wm::IsWindowVisible(Editor()->PickList()->Handle()));
    Tap(wm::VK_DOWN);
    Tap(wm::VK_RETURN);
    EXPECT_EQ(Editor()->Text(), "11") << "the list still works after the refresh";
    Tap(wm::VK_ESCAPE);
    Tap(wm::VK_ESCAPE);
    // A value set from code while the grid heard nothing: keeping the editor in step with the record shows it.
    query->First();
    Tap(wm::VK_F2);
    ASSERT_EQ(Editor()->Text(), "10");
    query->DisableControls();
    query->Edit();
    query->FieldByName("N1")->SetAsString("77");
    grid->UpdateActive();
    EXPECT_EQ(Editor()->Text(), "77");
    query->Cancel();
    query->EnableControls();
}

// The desktop's input method serves the cell editor by the column it stands in: the column's own mode where it has
// one, else the grid's. The top-level window is told as the editor moves, also when the grid's own setting changes.
TEST_F(GridInputTest, TheInputMethodFollowsTheCellEditorFromColumnToColumn) {
    ShowDraws();
    grid->Columns()->SetState(csCustomized);
    grid->Columns()->GetColumn(1)->SetImeMode(imDisable); // N1: numbers only
    grid->Columns()->GetColumn(2)->SetImeMode(imOpen);
    auto told = [&] {
        const auto& states = app->backend().InputMethodStates();
        EXPECT_FALSE(states.empty());
        EXPECT_EQ(states.empty() ? nullptr : states.back().TopLevel, host->Handle());
        return states.empty() ? std::string("none") : states.back().Enabled ? "on" : "off";
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* state;
        TImeMode active;
    } steps[] = {
        {"the date column follows the grid", [&] { grid->SetSelectedIndex(0); }, "on", imDontCare},
        {"into N1, switched off", [&] { Tap(wm::VK_TAB); }, "off", imDisable},
        {"typing there opens the editor, still off", [&] { input->type("4"); }, "off", imDisable},
        {"on to N2, which has its own",
         [&] {
             Tap(wm::VK_ESCAPE);
             Tap(wm::VK_TAB);
         },
         "on", imOpen},
        {"the grid switched off: N2 keeps its own", [&] { grid->SetImeMode(imDisable); }, "on", imOpen},
        {"back to the date column: the grid's", [&] { Tap(wm::VK_HOME); }, "off", imDisable},
        {"the grid's own back on", [&] { grid->SetImeMode(imDontCare); }, "on", imDontCare},
        {"N1 given the desktop's again",
         [&] {
             grid->SetSelectedIndex(1);
             grid->Columns()->GetColumn(1)->SetImeMode(imClose);
         },
         "on", imClose},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        app->pump();
        EXPECT_EQ(told(), step.state);
        EXPECT_EQ(grid->ActiveImeMode(), step.active);
        const wm::HWND focus = wm::GetFocus();
        ASSERT_TRUE(focus == grid->Handle() || wm::IsChild(grid->Handle(), focus));
        EXPECT_EQ(wm::WindowInputMethodEnabled(focus), std::string(step.state) == "on");
    }
    // The grid's published mode stays its own whatever column the editor is in; a name is kept as set.
    grid->Columns()->GetColumn(1)->SetImeName("Latin");
    EXPECT_EQ(grid->ImeMode(), imDontCare);
    EXPECT_EQ(grid->ActiveImeName(), "Latin");
    grid->SetSelectedIndex(0);
    EXPECT_EQ(grid->ActiveImeName(), grid->ImeName());
}

// The input method beginning to compose in the grid brings the cell editor up to take the text. What it is still
// composing when the editor loses the focus is completed into the cell, once; then the editor's input method is the
// screen's default again.
TEST_F(GridInputTest, ACompositionOpensTheEditorAndStaysInTheCellWhenTheFocusGoes) {
    ShowDraws();
    grid->SetSelectedIndex(1);
    ASSERT_FALSE(grid->EditorMode());
    wm::SendMessage(grid->Handle(), wm::WM_IME_STARTCOMPOSITION, 0, 0);
    app->pump();
    ASSERT_TRUE(grid->EditorMode());
    TDBGridInplaceEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(wm::GetFocus(), editor->Handle());
    editor->SetImeMode(imOpen);
    editor->SelectAll();
    app->backend().SetOpenComposition(host->Handle(), "42");
    grid->SetFocus();
    app->pump();
    EXPECT_EQ(editor->Text(), "42") << "the composed digits typed over the selected text";
    EXPECT_EQ(grid->EditText, "42");
    EXPECT_EQ(editor->ImeMode(), imDontCare);
    EXPECT_EQ(editor->ImeName(), "");
    // Nothing stays open: the next time the editor loses the focus the text stays as it is.
    editor->SetFocus();
    app->pump();
    grid->SetFocus();
    app->pump();
    EXPECT_EQ(editor->Text(), "42");
}
